/*
 * Checks the shortcut buttons ShortcutButtonStates enables from the first selected row and the row
 * count: change and remove need a selection, up needs a row above it, down a row below it.
 */
#include "window_rules/shortcut_rules.h"

#include <gtest/gtest.h>

namespace kavel {
namespace {

TEST(ShortcutButtons, FollowTheFirstSelectedRow)
{
    struct Case {
        std::optional<int> selected;
        int rows;
        bool change, up, down;
    };
    // With no selection everything is off; a single row can be changed but not moved.
    const Case cases[] = {
        {std::nullopt, 3, false, false, false},
        {0, 1, true, false, false},
        {0, 3, true, false, true},
        {1, 3, true, true, true},
        {2, 3, true, true, false},
    };
    for (const Case& c : cases) {
        const ShortcutButtons states = ShortcutButtonStates(c.selected, c.rows);
        EXPECT_EQ(states.change, c.change);
        EXPECT_EQ(states.remove, c.change);
        EXPECT_EQ(states.up, c.up);
        EXPECT_EQ(states.down, c.down);
    }
}

}  // namespace
}  // namespace kavel
