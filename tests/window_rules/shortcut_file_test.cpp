/*
 * Tests the per-person shortcut lists kept as numbered nameN/pathN keys in data/user/userfile.dat,
 * where an empty name ends the list. It also tests which list buttons are enabled for a selection.
 */
#include "window_rules/shortcut_file.h"

#include "document_fixture.h"

#include <filesystem>

namespace kavel {
namespace {

class ShortcutFile : public test::ProgramFolderTest {
protected:
    // The shortcut file lives in data/user, which the test folder does not have until this creates
    // it.
    void SetUp() override { std::filesystem::create_directories(Path("data/user")); }
};

TEST_F(ShortcutFile, ListEndsAtTheFirstEmptyName)
{
    // In p1 the empty name1 ends the list, so C at index 2 is never read; p2 ends at once and p3
    // has no section, and both read as empty.
    Write("data/user/userfile.dat",
          "[p1]\r\nname0=A\r\npath0=/a\r\nname1=\r\npath1=/b\r\nname2=C\r\npath2=/c\r\n[p2]\r\nname0=\r\n");
    EXPECT_EQ(ReadShortcuts("p1"), (std::vector<Shortcut>{{"A", "/a"}}));
    EXPECT_TRUE(ReadShortcuts("p2").empty());
    EXPECT_TRUE(ReadShortcuts("p3").empty());
}

TEST_F(ShortcutFile, SavesInOrderWithAnEndMarkAndLeavesLaterKeys)
{
    Write("data/user/userfile.dat", "[p1]\r\nname0=A\r\npath0=/a\r\nname1=B\r\npath1=/b\r\n");
    // Saving one entry overwrites name0/path0 and writes an empty name1 as the end mark; path1
    // keeps its old /b.
    WriteShortcuts("p1", {{"B", "/b"}});
    EXPECT_EQ(Read("data/user/userfile.dat"), "[p1]\r\nname0=B\r\npath0=/b\r\nname1=\r\npath1=/b\r\n");
    // An empty list writes only the end mark at name0, leaving path0 and later keys as they were.
    WriteShortcuts("p1", {});
    EXPECT_EQ(Read("data/user/userfile.dat"), "[p1]\r\nname0=\r\npath0=/b\r\nname1=\r\npath1=/b\r\n");
    EXPECT_TRUE(ReadShortcuts("p1").empty());
}

TEST_F(ShortcutFile, LongValuesAndLongListsComeBackWhole)
{
    std::vector<Shortcut> entries;
    // Twelve entries with 100-character names and 301-character paths check that neither count nor
    // length is cut.
    for (int i = 0; i < 12; ++i)
        entries.push_back({std::string(100, static_cast<char>('a' + i)), "/" + std::string(300, 'p')});
    WriteShortcuts("p1", entries);
    EXPECT_EQ(ReadShortcuts("p1"), entries);
}

TEST(ShortcutButtons, FollowTheFirstSelectedRow)
{
    struct Case {
        std::optional<int> selected;
        int rows;
        bool change, up, down;
    };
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
        // Remove is expected to follow the same rule as change.
        EXPECT_EQ(states.remove, c.change);
        EXPECT_EQ(states.up, c.up);
        EXPECT_EQ(states.down, c.down);
    }
}

}  // namespace
}  // namespace kavel
