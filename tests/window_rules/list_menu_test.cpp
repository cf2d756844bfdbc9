/*
 * Tests the entries of the list's context menu and the shortcut entries within it. Commands
 * reduces entries to their command IDs, and the zeros in the expectations stand where separators
 * go.
 */
#include "window_rules/list_menu.h"

#include "platform/cp932.h"
#include "window_rules/resource_ids.h"

#include <gtest/gtest.h>

namespace kavel {
namespace {

std::vector<int> Commands(const std::vector<MenuEntry>& entries)
{
    std::vector<int> commands;
    for (const MenuEntry& entry : entries)
        commands.push_back(entry.command);
    return commands;
}

TEST(ListMenu, ShortcutsGetTheirAccessKeysInOrderUpToTen)
{
    std::vector<Shortcut> shortcuts;
    // Twelve shortcuts are offered, but only the first ten get entries.
    for (int k = 0; k < 12; ++k)
        shortcuts.push_back({"n" + std::to_string(k), "/p"});
    const std::vector<MenuEntry> entries = ShortcutMenuEntries(shortcuts);
    ASSERT_EQ(entries.size(), 10u);
    const char* const texts[] = {"n0(&Z)...", "n1(&X)...", "n2(&C)...", "n3(&V)...", "n4(&B)...",
                                 "n5(&A)...", "n6(&S)...", "n7(&G)...", "n8(&Q)...", "n9(&R)..."};
    for (std::size_t k = 0; k < entries.size(); ++k) {
        EXPECT_EQ(entries[k].text, texts[k]);
        EXPECT_EQ(ShortcutNumber(entries[k].command), static_cast<int>(k) + 1);
    }
    // The IDs skip 32844, for which ShortcutNumber gives nothing, while the ten shortcut IDs map
    // back to 1 through 10.
    EXPECT_EQ(Commands(entries), (std::vector<int>{32843, 32845, 32846, 32847, 32848, 32849, 32850, 32851,
                                                   32852, 32853}));
    EXPECT_EQ(ShortcutNumber(32844), std::nullopt);
}

TEST(ListMenu, TheSeparatorBeforeShortcutsGoesWithoutThem)
{
    const ListMenuState selected{.selected = true, .canSendMail = true, .canOpenUrl = false};
    // With one shortcut, its entry sits between two separators. With none, the separator before it
    // goes too, leaving one between kListOpenUrl and kAddUser.
    EXPECT_EQ(Commands(ListMenuEntries(selected, {{"A", "/a"}})),
              (std::vector<int>{id::kListSearch, 0, id::kListSendMail, id::kListOpenUrl, 0, id::kUserShortcut1, 0,
                                id::kAddUser, id::kEditUser, id::kDeleteUser}));
    EXPECT_EQ(Commands(ListMenuEntries(selected, {})),
              (std::vector<int>{id::kListSearch, 0, id::kListSendMail, id::kListOpenUrl, 0, id::kAddUser,
                                id::kEditUser, id::kDeleteUser}));
    const std::vector<MenuEntry> entries = ListMenuEntries(selected, {});
    // Enabled states follow the state: canSendMail is set and canOpenUrl is not.
    EXPECT_TRUE(entries[2].enabled);
    EXPECT_FALSE(entries[3].enabled);
}

}  // namespace
}  // namespace kavel
