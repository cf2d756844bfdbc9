/*
 * Builds the list's context menu as a vector of MenuEntry values: search, mail and URL items
 * first, then the selected person's shortcuts, then the add, edit and delete items.
 * Default-constructed entries have command 0 and serve as separators. kShortcutCommands maps a
 * shortcut's position to its command id: ShortcutMenuEntries goes from index to command, and
 * ShortcutNumber goes from command back to a 1-based number.
 */
#include "window_rules/list_menu.h"

#include "platform/cp932.h"
#include "window_rules/resource_ids.h"
#include "window_rules/shortcut_rules.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace kavel {

namespace {

// Entry k runs shortcut k + 1, and ShortcutNumber depends on this order, so reordering it changes
// which shortcut each command runs.
constexpr std::array<int, kMaxShortcuts> kShortcutCommands = {
    id::kUserShortcut1, id::kUserShortcut2, id::kUserShortcut3, id::kUserShortcut4, id::kUserShortcut5,
    id::kUserShortcut6, id::kUserShortcut7, id::kUserShortcut8, id::kUserShortcut9, id::kUserShortcut10,
};

// Paired with kShortcutCommands by index: the first shortcut's name gets "(&Z)...", the second
// "(&X)...", and so on.
constexpr std::array<const char*, kMaxShortcuts> kAccessKeys = {
    "(&Z)...", "(&X)...", "(&C)...", "(&V)...", "(&B)...", "(&A)...", "(&S)...", "(&G)...", "(&Q)...", "(&R)...",
};

// Converts the UTF-8 literal with cp932::Literal, so the entry's text follows MenuEntry's CP932
// rule.
MenuEntry Item(int command, const char* utf8, bool enabled = true)
{
    return {command, cp932::Literal(utf8), enabled};
}

}  // namespace

std::vector<MenuEntry> ShortcutMenuEntries(const std::vector<Shortcut>& shortcuts)
{
    std::vector<MenuEntry> entries;
    // Caps the count at the table size: twelve shortcuts give ten entries, three give three, and
    // an empty vector gives none.
    const std::size_t count = std::min(shortcuts.size(), kShortcutCommands.size());
    for (std::size_t k = 0; k < count; ++k)
        entries.push_back({kShortcutCommands[k], shortcuts[k].name + kAccessKeys[k], true});
    return entries;
}

std::vector<MenuEntry> ListMenuEntries(const ListMenuState& state, const std::vector<Shortcut>& shortcuts)
{
    // The {} in this list is a separator between the search item and the mail and URL items.
    std::vector<MenuEntry> entries = {
        Item(id::kListSearch, "検索(&F)..."),
        {},
        Item(id::kListSendMail, "メール送信(&M)...", state.selected && state.canSendMail),
        Item(id::kListOpenUrl, "URLを開く(&W)...", state.selected && state.canOpenUrl),
    };
    // Shortcuts appear only while a row is selected. Their separator is added only when at least
    // one entry follows it, so two separators never sit together.
    if (state.selected) {
        const std::vector<MenuEntry> shortcutEntries = ShortcutMenuEntries(shortcuts);
        if (!shortcutEntries.empty()) {
            entries.push_back({});
            entries.insert(entries.end(), shortcutEntries.begin(), shortcutEntries.end());
        }
    }
    // This separator is always present, between the items above and the user items.
    entries.push_back({});
    entries.push_back(Item(id::kAddUser, "ユーザの追加(&U)..."));
    // Edit and delete are disabled without a selection; add is always enabled.
    entries.push_back(Item(id::kEditUser, "ユーザの編集(&E)...", state.selected));
    entries.push_back(Item(id::kDeleteUser, "ユーザの削除(&D)", state.selected));
    return entries;
}

std::optional<int> ShortcutNumber(int command)
{
    const auto found = std::find(kShortcutCommands.begin(), kShortcutCommands.end(), command);
    if (found == kShortcutCommands.end())
        return std::nullopt;
    // For example, kUserShortcut3 is found at index 2, which gives shortcut 3.
    return static_cast<int>(found - kShortcutCommands.begin()) + 1;
}

}  // namespace kavel
