#pragma once

// The registered shortcuts of every person: data/user/userfile.dat, one
// section per person code with name0/path0, name1/path1 … in list order; a
// person's list ends at the first empty name. And the rules of the shortcut
// page's buttons.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavel {

inline constexpr std::string_view kShortcutFile = "data\\user\\userfile.dat";
// The page registers no more than this; a longer list written elsewhere is
// still shown and saved whole.
inline constexpr int kMaxShortcuts = 10;
inline constexpr int kMaxShortcutNameBytes = 100;
inline constexpr int kMaxShortcutPathBytes = 256;

struct Shortcut {
    std::string name;  // CP932, never empty
    std::string path;  // CP932: a file path as the files write it, or a URL

    bool operator==(const Shortcut&) const = default;
};

// The person's entries up to the first empty name. Values are read whole.
std::vector<Shortcut> ReadShortcuts(std::string_view code);

// Writes name0 … path(n−1) in order, then an empty name(n) as the end mark,
// in one replacement of the file. Later keys of a longer list stay unread.
// Raises FileError.
void WriteShortcuts(std::string_view code, const std::vector<Shortcut>& entries);

// Which buttons of the shortcut page are usable.
struct ShortcutButtons {
    bool change = false;
    bool remove = false;
    bool up = false;
    bool down = false;
};

// `firstSelected`: the first selected row, if any, of `rows` rows.
ShortcutButtons ShortcutButtonStates(std::optional<int> firstSelected, int rows);

}  // namespace kavel
