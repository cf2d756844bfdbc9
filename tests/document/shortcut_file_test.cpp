/*
 * Tests the shortcut list kept in a profile section as numbered nameN/pathN pairs. Reading stops
 * at the first empty name. Writing puts the entries in order from 0, adds an empty name as the end
 * mark, and leaves any later keys in place.
 */
#include "document/shortcut_file.h"

#include "document_fixture.h"

namespace kavel {
namespace {

class ShortcutFile : public test::ProgramFolderTest {};

TEST(ShortcutsOf, ListEndsAtTheFirstEmptyName)
{
    const profile::Snapshot file = profile::Snapshot::FromBytes(
        "[p1]\r\nname0=A\r\npath0=/a\r\nname1=\r\npath1=/b\r\nname2=C\r\npath2=/c\r\n[p2]\r\nname0=\r\n");
    // name1 is empty, so name2=C is never reached even though it follows.
    EXPECT_EQ(ShortcutsOf(file, "p1"), (std::vector<Shortcut>{{"A", "/a"}}));
    EXPECT_TRUE(ShortcutsOf(file, "p2").empty());
    // A section that does not exist gives an empty list rather than an error.
    EXPECT_TRUE(ShortcutsOf(file, "p3").empty());
}

TEST_F(ShortcutFile, WritesInOrderWithAnEndMarkAndLeavesLaterKeys)
{
    Write("userfile.dat", "[p1]\r\nname0=A\r\npath0=/a\r\nname1=B\r\npath1=/b\r\n");
    profile::PendingEdit edit = profile::PendingEdit::Read(Path("userfile.dat"));
    WriteShortcuts(edit, "p1", {{"B", "/b"}});
    // Only name1 is blanked as the end mark; path1=/b stays because writing stops there.
    EXPECT_EQ(edit.Bytes(), "[p1]\r\nname0=B\r\npath0=/b\r\nname1=\r\npath1=/b\r\n");
    WriteShortcuts(edit, "p1", {});
    // With no entries the end mark falls on name0, which hides every older pair from ShortcutsOf.
    EXPECT_EQ(edit.Bytes(), "[p1]\r\nname0=\r\npath0=/b\r\nname1=\r\npath1=/b\r\n");
    EXPECT_TRUE(ShortcutsOf(profile::Snapshot::FromBytes(edit.Bytes()), "p1").empty());
}

TEST_F(ShortcutFile, LongValuesAndLongListsComeBackWhole)
{
    std::vector<Shortcut> entries;
    // Twelve pairs, each with a 100-byte name and a 301-byte path, check that neither long values
    // nor a list past ten entries get cut.
    for (int i = 0; i < 12; ++i)
        entries.push_back({std::string(100, static_cast<char>('a' + i)), "/" + std::string(300, 'p')});
    profile::PendingEdit edit = profile::PendingEdit::Read(Path("userfile.dat"));
    WriteShortcuts(edit, "p1", entries);
    EXPECT_EQ(ShortcutsOf(profile::Snapshot::FromBytes(edit.Bytes()), "p1"), entries);
}

}  // namespace
}  // namespace kavel
