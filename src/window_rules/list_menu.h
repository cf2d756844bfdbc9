#pragma once

// The list's context menu as entries: which items it shows, their texts and
// which are usable, for the selected person's registered shortcuts.

#include "document/shortcut_file.h"

#include <optional>
#include <string>
#include <vector>

namespace kavel {

struct MenuEntry {
    int command = 0;   // 0: a separator
    std::string text;  // CP932
    bool enabled = true;

    bool operator==(const MenuEntry&) const = default;
};

// What the menu depends on besides the shortcuts.
struct ListMenuState {
    bool selected = false;     // a row is selected
    bool canSendMail = false;  // CanSendMail of the list
    bool canOpenUrl = false;   // CanOpenUrl of the list
};

// The entries running the person's shortcuts 1 to 10: the unbroken run of
// names from the first, each name followed by its access key.
std::vector<MenuEntry> ShortcutMenuEntries(const std::vector<Shortcut>& shortcuts);

// The whole menu; `shortcuts` are the first selected person's (none without
// a selection).
std::vector<MenuEntry> ListMenuEntries(const ListMenuState& state, const std::vector<Shortcut>& shortcuts);

// The shortcut (1 to 10) that a menu command runs; none for other commands.
std::optional<int> ShortcutNumber(int command);

}  // namespace kavel
