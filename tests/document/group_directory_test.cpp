/*
 * Checks how group lookups read the tree section of kavel.ini, both through GroupDirectory and
 * through CKavelDoc after LoadGroups. Lookups by code stop at the first missing code and take the
 * first entry for a code listed twice. Lookups by name reach past that gap. The list of groups
 * ends at the first missing name.
 */
#include "document/group_directory.h"

#include "document/kavel_doc.h"
#include "document_fixture.h"

namespace kavel {
namespace {

class GroupDirectoryTest : public test::ProgramFolderTest {};

TEST_F(GroupDirectoryTest, LookupsStopWhereTheTreeSectionSays)
{
    // A code listed twice, a hand-edited name beyond the last code, and a
    // group after the gap that lookups by code never reach.
    Write("kavel.ini",
          "[tree]\r\ncode1=c1\r\nname1=family\r\nurl1=u1\r\nmemo1=m1\r\n"
          "code2=c2\r\nname2=work\r\n"
          "code3=c1\r\nname3=shadowed\r\n"
          "name4=stray\r\nurl4=stray-url\r\n"
          "code5=c5\r\nname5=unreachable\r\n");
    struct Case {
        const char* code;
        const char* name;
        const char* url;
        const char* memo;
        const char* lastCode;
    };
    // Entry 4 has no code, so a code past the gap, an unknown code or an empty code all give entry
    // 4's name and url, and leave the last code empty.
    const Case cases[] = {
        {"c1", "family", "u1", "m1", "c1"},
        {"c2", "work", "", "", "c2"},
        {"c5", "stray", "stray-url", "", ""},
        {"nope", "stray", "stray-url", "", ""},
        {"", "stray", "stray-url", "", ""},
    };
    CKavelDoc doc;
    doc.LoadGroups();
    const GroupDirectory& groups = doc.GroupTree();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(groups.NameOf(c.code), c.name);
        EXPECT_EQ(doc.LookUpGroupName(c.code), c.name);
        EXPECT_EQ(doc.LastGroupCode(), c.lastCode);
        EXPECT_EQ(doc.LookUpGroupUrl(c.code), c.url);
        EXPECT_EQ(doc.LookUpGroupMemo(c.code), c.memo);
    }
    // By name, the group past the gap is still found, and the shadowed duplicate gives its code
    // c1.
    EXPECT_EQ(doc.LookUpGroupCode("unreachable"), "c5");
    EXPECT_EQ(doc.LookUpGroupCode("shadowed"), "c1");
    EXPECT_EQ(groups.NumberOf("c1"), 1);
    EXPECT_EQ(groups.NumberOf("c5"), std::nullopt);

    UserRecord person({"k", "n", "c2"}, 0);
    // Field 2 of a person is the group name looked up from the person's group code.
    EXPECT_EQ(doc.GetUserFieldText(&person, 2, groups), "work");
}

TEST_F(GroupDirectoryTest, GroupsOfTheTreeEndAtTheFirstMissingName)
{
    // Entry 2 has only a name and entry 3 no name, so the list stops after two; entry 1's keys
    // fill its record whatever their order.
    Write("kavel.ini", "[tree]\r\nname1=a\r\ncode1=c1\r\nurl1=u1\r\nmemo1=m1\r\nname2=b\r\ncode3=c3\r\nname4=d\r\n");
    const std::vector<GroupRecord> groups = GroupDirectory::Load().Groups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0], (GroupRecord{"a", "c1", "m1", "u1"}));
    EXPECT_EQ(groups[1], (GroupRecord{"b", "", "", ""}));
}

TEST_F(GroupDirectoryTest, MissingSettingsGiveEmptyNames)
{
    // Without a settings file every name lookup is empty.
    const GroupDirectory groups = GroupDirectory::Load();
    EXPECT_EQ(groups.NameOf("c1"), "");
}

}  // namespace
}  // namespace kavel
