#pragma once

// The rules of the shortcut page: how much it registers, and which of its
// buttons are usable.

#include <optional>

namespace kavel {

// The page registers no more than this; a longer list written elsewhere is
// still shown and saved whole.
inline constexpr int kMaxShortcuts = 10;
inline constexpr int kMaxShortcutNameBytes = 100;
inline constexpr int kMaxShortcutPathBytes = 256;

struct ShortcutButtons {
    bool change = false;
    bool remove = false;
    bool up = false;
    bool down = false;
};

// `firstSelected`: the first selected row, if any, of `rows` rows.
ShortcutButtons ShortcutButtonStates(std::optional<int> firstSelected, int rows);

}  // namespace kavel
