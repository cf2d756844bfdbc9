/*
 * Checks IsCommandEnabled, which decides from a CommandContext whether a window command is
 * enabled. Contexts are built with designated initializers, so every member left out keeps the
 * value it gets from braces. empty has no rows, selection or capabilities, while selected and
 * everything set all but trayAvailable. Each test runs command IDs from resource_ids.h against
 * such contexts.
 */
#include "window_rules/command_rules.h"

#include "window_rules/resource_ids.h"

#include <gtest/gtest.h>

namespace kavel {
namespace {

TEST(CommandRules, EachRuleLooksAtItsOwnPartOfTheWindow)
{
    const CommandContext empty{};
    const CommandContext selected{.listedRows = 3, .selectedRows = 1, .rootSelected = false,
                                  .canSendMail = true, .canOpenUrl = true};
    struct Case {
        int command;
        bool whenEmpty;
        bool whenSelected;
    };
    // Keyed variants such as kExportKey and kSendMailKey stay enabled with nothing listed, while
    // kExport and the mail and URL commands do not.
    const Case cases[] = {
        {id::kEditUser, false, true},  {id::kDeleteUser, false, true}, {id::kEditGroup, false, true},
        {id::kDeleteGroup, false, true}, {id::kSendMail, false, true}, {id::kOpenUrl, false, true},
        {id::kExport, false, true},    {id::kExportKey, true, true},   {id::kSendMailKey, true, true},
        {id::kAbout, true, true},      {id::kExit, true, true},        {id::kImport, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(IsCommandEnabled(c.command, empty), c.whenEmpty);
        EXPECT_EQ(IsCommandEnabled(c.command, selected), c.whenSelected);
    }
    // A selection alone does not enable sending mail without canSendMail, and export needs only a
    // listed row, with nothing selected.
    EXPECT_FALSE(IsCommandEnabled(id::kSendMail, {.selectedRows = 1, .canSendMail = false}));
    EXPECT_TRUE(IsCommandEnabled(id::kExport, {.listedRows = 1}));
}

TEST(CommandRules, PuttingAwayNeedsANotificationArea)
{
    const CommandContext everything{.listedRows = 3, .selectedRows = 1, .rootSelected = false,
                                    .canSendMail = true, .canOpenUrl = true};
    for (const int command : {id::kToTray, id::kToTrayKey}) {
        SCOPED_TRACE(command);
        // everything leaves trayAvailable false, so both tray commands stay off however much else
        // holds.
        EXPECT_FALSE(IsCommandEnabled(command, everything));
        EXPECT_TRUE(IsCommandEnabled(command, {.trayAvailable = true}));
    }
    for (const int command : {id::kFromTray, id::kHelp, id::kHomePage, id::kContact})
        EXPECT_TRUE(IsCommandEnabled(command, {})) << command;
}

TEST(CommandRules, CommandsWithoutARuleAreAlwaysEnabled)
{
    const CommandContext everything{.listedRows = 3, .selectedRows = 1, .rootSelected = false,
                                    .canSendMail = true, .canOpenUrl = true};
    EXPECT_TRUE(IsCommandEnabled(id::kDeleteGroup, everything));
    // kDeleteGroup and kEditUser follow their rules both ways, unlike the rule-less commands here
    // that stay on in an empty context.
    EXPECT_FALSE(IsCommandEnabled(id::kDeleteGroup, {}));
    EXPECT_TRUE(IsCommandEnabled(id::kExit, {}));
    EXPECT_TRUE(IsCommandEnabled(id::kAddUser, {}));
    EXPECT_TRUE(IsCommandEnabled(id::kAddUserKey, {}));
    for (const int command : {id::kSearch, id::kSearchKey, id::kToolbarSearch, id::kTreeSearch, id::kListSearch,
                              id::kDisplayColumns, id::kOptions})
        EXPECT_TRUE(IsCommandEnabled(command, {})) << command;
    EXPECT_FALSE(IsCommandEnabled(id::kEditUser, {}));
    EXPECT_TRUE(IsCommandEnabled(id::kEditUser, everything));
}

}  // namespace
}  // namespace kavel
