/*
 * Gathers the three places libdbus checks for a session bus and tests them in its order. The
 * places come from this process's environment, its passwd entry and the machine-id file. A place
 * that cannot be read is left empty and skipped. An empty autolaunch selection counts as a bus
 * that may exist, so it never makes the answer false.
 */
#include "platform/session_bus.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kavel {

namespace {

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The id libdbus names the machine by when it autolaunches: the first line
// of the first machine-id file that can be read. Read without streams, which
// would touch much of the C++ library only for this.
std::string MachineId()
{
    for (const char* file : {"/var/lib/dbus/machine-id", "/etc/machine-id"}) {
        const int fd = ::open(file, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        char text[64];
        const ssize_t size = ::read(fd, text, sizeof text);
        ::close(fd);
        // Keeps the bytes up to the first newline, or all bytes read (at most 64) when there is
        // none; an unreadable or empty file gives an empty id, and the next file is tried.
        const std::string id(text, size > 0 ? std::find(text, text + size, '\n') : text);
        if (!id.empty())
            return id;
    }
    return {};
}

std::string UserName()
{
    const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when it reports no limit; a 16384-byte buffer is used then.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A lookup error and a missing entry for the uid both give an empty name, which leaves the
    // autolaunch selection empty.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
        return {};
    return found->pw_name;
}

}  // namespace

SessionBusPlaces SessionBusPlaces::OfThisProcess()
{
    const std::string user = UserName();
    const std::string machine = MachineId();
    return {Variable("DBUS_SESSION_BUS_ADDRESS"), Variable("XDG_RUNTIME_DIR"),
            user.empty() || machine.empty() ? std::string() : AutolaunchSelectionName(user, machine)};
}

std::string AutolaunchSelectionName(const std::string& user, const std::string& machineId)
{
    return "_DBUS_SESSION_BUS_SELECTION_" + user + "_" + machineId;
}

bool SessionBusCanBeFound(const SessionBusPlaces& places,
                          const std::function<bool(const std::string& selection)>& ownedOnDisplay)
{
    // A set address counts as found without any attempt to connect.
    if (!places.address.empty())
        return true;
    struct stat socket {};
    // Any entry named "bus" counts, including a link, because lstat does not follow it and the
    // entry's type is not checked.
    if (!places.runtimeFolder.empty() && ::lstat((places.runtimeFolder / "bus").c_str(), &socket) == 0)
        return true;
    return places.autolaunchSelection.empty() || ownedOnDisplay(places.autolaunchSelection);
}

}  // namespace kavel
