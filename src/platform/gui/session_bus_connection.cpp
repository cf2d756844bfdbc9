#include "platform/gui/session_bus_connection.h"

#include "platform/session_bus.h"

#include <QDBusConnection>
#include <QGuiApplication>

#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace kavel {

namespace {

constexpr char kAddressVariable[] = "DBUS_SESSION_BUS_ADDRESS";
// No bus can ever listen below a device file: connecting fails at once.
constexpr char kNoBus[] = "unix:path=/dev/null/no-session-bus";

template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

// True when the selection has an owner on the application's X display, or
// when that cannot be told.
bool OwnedOnApplicationDisplay(const std::string& selection)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (connection == nullptr)
        return true;
    // An atom that nobody has made yet has no owner either.
    const ReplyPointer<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(connection,
                              xcb_intern_atom(connection, 1, static_cast<uint16_t>(selection.size()), selection.data()),
                              nullptr),
        &std::free);
    if (!atom)
        return true;
    if (atom->atom == XCB_ATOM_NONE)
        return false;
    const ReplyPointer<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr),
        &std::free);
    return !owner || owner->owner != XCB_WINDOW_NONE;
}

}  // namespace

bool ConnectSessionBusWithoutLaunching(const std::function<bool(const std::string& selection)>& ownedOnDisplay)
{
    if (SessionBusCanBeFound(SessionBusPlaces::OfThisProcess(), ownedOnDisplay))
        return false;
    // libdbus reads the address once and keeps it, and Qt keeps its session
    // connection: the address has to be there only while Qt connects. An
    // empty address, which libdbus takes for none, is put back as it was.
    const bool wasSet = qEnvironmentVariableIsSet(kAddressVariable);
    qputenv(kAddressVariable, kNoBus);
    const bool connected = QDBusConnection::sessionBus().isConnected();
    if (wasSet)
        qputenv(kAddressVariable, QByteArray());
    else
        qunsetenv(kAddressVariable);
    return !connected;
}

bool ConnectSessionBusWithoutLaunching()
{
    return ConnectSessionBusWithoutLaunching(OwnedOnApplicationDisplay);
}

}  // namespace kavel
