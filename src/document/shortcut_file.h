#pragma once

// The registered shortcuts of every person: data/user/userfile.dat, one
// section per person code with name0/path0, name1/path1 … in list order; a
// person's list ends at the first empty name.

#include "platform/profile_file.h"

#include <string>
#include <string_view>
#include <vector>

namespace kavel {

inline constexpr std::string_view kShortcutFile = "data\\user\\userfile.dat";

struct Shortcut {
    std::string name;  // CP932, never empty
    std::string path;  // CP932: a file path as the files write it, or a URL

    bool operator==(const Shortcut&) const = default;
};

// The person's entries up to the first empty name. Values are read whole.
std::vector<Shortcut> ShortcutsOf(const profile::Snapshot& file, std::string_view code);

// Writes name0 … path(n−1) in order, then an empty name(n) as the end mark.
// Later keys of a longer list stay, unread. Raises FileError.
void WriteShortcuts(profile::PendingEdit& file, std::string_view code, const std::vector<Shortcut>& entries);

}  // namespace kavel
