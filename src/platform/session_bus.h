#pragma once

// Whether the D-Bus session bus can be found without launching one: libdbus,
// finding no bus, starts a new one through dbus-launch ("autolaunch"), which
// nobody else is on, at the cost of a process or two at every start.

#include <filesystem>
#include <functional>
#include <string>

namespace kavel {

// The places libdbus looks at for the session bus, in its order.
struct SessionBusPlaces {
    // DBUS_SESSION_BUS_ADDRESS.
    std::string address;
    // XDG_RUNTIME_DIR, holding the user's bus socket "bus" under a systemd
    // user session.
    std::filesystem::path runtimeFolder;
    // The X selection through which dbus-launch shares a bus it launched with
    // the other programs of the display; empty when the user's name or the
    // machine's id cannot be read.
    std::string autolaunchSelection;

    // The places as this process sees them.
    static SessionBusPlaces OfThisProcess();
};

// The X selection dbus-launch owns for `user` on the machine `machineId`.
std::string AutolaunchSelectionName(const std::string& user, const std::string& machineId);

// True when any of `places` may lead to a bus; `ownedOnDisplay` tells whether
// an X selection has an owner (true when it cannot tell). An unknown
// selection counts as a bus that may exist.
bool SessionBusCanBeFound(const SessionBusPlaces& places,
                          const std::function<bool(const std::string& selection)>& ownedOnDisplay);

}  // namespace kavel
