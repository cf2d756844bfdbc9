/*
 * Tests how SessionBusCanBeFound decides whether a session bus can be reached from a
 * SessionBusPlaces, which holds an address, a runtime folder and a selection name. Each
 * parameterised case builds a temporary folder, optionally holding a listening socket named "bus".
 * It passes a callback in place of asking the display, and the callback records the selection it
 * was given. The expected results show the order: a non-empty address or a socket in the runtime
 * folder settles it without asking. Otherwise the display is asked, except when the selection is
 * empty. Two more tests cover AutolaunchSelectionName and reading the places from this process's
 * environment.
 */
#include "platform/session_bus.h"

#include "support/scoped_environment.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <ostream>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace kavel {
namespace {

using test::ScopedEnvironment;
using test::TempFolder;

// The exact name AutolaunchSelectionName must build in SelectionIsTheOneDbusLaunchOwns; every
// parameterised case except the last asks about it.
constexpr char kSelection[] = "_DBUS_SESSION_BUS_SELECTION_root_3c39a16f05862d57c3d6ef0047356754";

// A listening socket at `path`, like the one a user's bus daemon makes.
class ListeningSocket {
public:
    explicit ListeningSocket(const std::string& path) : m_fd(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        // Value-initialising the address and copying at most one byte less than sun_path keeps the
        // path zero-terminated.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        // A failed bind is reported with the path as a test failure but does not stop the test.
        EXPECT_EQ(::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
        ::listen(m_fd, 1);
    }
    ~ListeningSocket() { ::close(m_fd); }
    // Copying is deleted because two copies would close the same descriptor twice.
    ListeningSocket(const ListeningSocket&) = delete;
    ListeningSocket& operator=(const ListeningSocket&) = delete;

private:
    int m_fd;
};

// None leaves the runtime folder empty, Empty uses the existing temporary folder, WithBus adds the
// "bus" socket to it, and Missing names a path inside it that is never created.
enum class RuntimeFolder { None, Empty, WithBus, Missing };

struct BusCase {
    const char* name;
    const char* address;
    RuntimeFolder runtime;
    const char* selection;
    bool ownedOnDisplay;
    bool found;
    // The selection the display was asked about; none when it was not asked.
    std::optional<std::string> asked;
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const BusCase& busCase, std::ostream* out)
{
    *out << busCase.name;
}

class SessionBusSearch : public ::testing::TestWithParam<BusCase> {};

TEST_P(SessionBusSearch, FollowsLibdbusOrderAndAsksTheDisplayLast)
{
    const BusCase& c = GetParam();
    TempFolder folder;
    // Only WithBus creates the socket, and it lives until the test ends, after the search has run.
    std::optional<ListeningSocket> bus;
    // The runtime folder starts empty and is filled in below only when the case has one.
    SessionBusPlaces places{c.address, {}, c.selection};
    if (c.runtime != RuntimeFolder::None)
        places.runtimeFolder = c.runtime == RuntimeFolder::Missing ? folder.File("gone") : folder.path();
    if (c.runtime == RuntimeFolder::WithBus)
        bus.emplace(folder.File("bus"));

    std::optional<std::string> asked;
    // The lambda replaces the display query, so whether and what it was asked can be checked.
    const bool found = SessionBusCanBeFound(places, [&](const std::string& selection) {
        asked = selection;
        return c.ownedOnDisplay;
    });

    EXPECT_EQ(found, c.found);
    EXPECT_EQ(asked, c.asked);
}

INSTANTIATE_TEST_SUITE_P(
    Places, SessionBusSearch,
    ::testing::Values(
        BusCase{"AddressInTheEnvironment", "unix:path=/run/user/1000/bus", RuntimeFolder::Empty, kSelection, false,
                true, std::nullopt},
        BusCase{"UserBusSocket", "", RuntimeFolder::WithBus, kSelection, false, true, std::nullopt},
        BusCase{"BusAnnouncedOnTheDisplay", "", RuntimeFolder::Empty, kSelection, true, true, kSelection},
        BusCase{"NoBusAnywhere", "", RuntimeFolder::Empty, kSelection, false, false, kSelection},
        BusCase{"NoRuntimeFolderAndNoBus", "", RuntimeFolder::None, kSelection, false, false, kSelection},
        BusCase{"MissingRuntimeFolderAndNoBus", "", RuntimeFolder::Missing, kSelection, false, false, kSelection},
        BusCase{"UnknownSelectionMayHaveABus", "", RuntimeFolder::Empty, "", false, true, std::nullopt}),
    [](const ::testing::TestParamInfo<BusCase>& info) { return std::string(info.param.name); });

TEST(SessionBusPlaces, SelectionIsTheOneDbusLaunchOwns)
{
    EXPECT_EQ(AutolaunchSelectionName("root", "3c39a16f05862d57c3d6ef0047356754"), kSelection);
}

TEST(SessionBusPlaces, ThisProcessReadsItsEnvironment)
{
    ScopedEnvironment environment;
    environment.Set("DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1000/bus");
    environment.Set("XDG_RUNTIME_DIR", "/run/user/1000");
    SessionBusPlaces places = SessionBusPlaces::OfThisProcess();
    EXPECT_EQ(places.address, "unix:path=/run/user/1000/bus");
    EXPECT_EQ(places.runtimeFolder, "/run/user/1000");

    // Passing nullopt unsets a variable, and both fields then come back as empty strings.
    environment.Set("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
    environment.Set("XDG_RUNTIME_DIR", std::nullopt);
    places = SessionBusPlaces::OfThisProcess();
    EXPECT_EQ(places.address, "");
    EXPECT_EQ(places.runtimeFolder, "");
}

}  // namespace
}  // namespace kavel
