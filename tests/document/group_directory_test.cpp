#include "document/group_directory.h"

#include "document/kavel_doc.h"
#include "document_fixture.h"

namespace kavel {
namespace {

class GroupDirectoryTest : public test::ProgramFolderTest {};

TEST_F(GroupDirectoryTest, AnswersLikeTheDocumentsLookups)
{
    // Includes a code listed twice, a hand-edited name beyond the last code,
    // and a group after the gap that lookups never reach.
    Write("kavel.ini",
          "[tree]\r\ncode1=c1\r\nname1=family\r\nurl1=u1\r\nmemo1=m1\r\n"
          "code2=c2\r\nname2=work\r\n"
          "code3=c1\r\nname3=shadowed\r\n"
          "name4=stray\r\nurl4=stray-url\r\n"
          "code5=c5\r\nname5=unreachable\r\n");
    CKavelDoc doc;
    const GroupDirectory groups = doc.SnapshotGroups();
    for (const char* code : {"c1", "c2", "c5", "nope", ""}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(groups.NameOf(code), doc.LookUpGroupName(code));
        EXPECT_EQ(groups.UrlOf(code), doc.LookUpGroupUrl(code));
        EXPECT_EQ(groups.MemoOf(code), doc.LookUpGroupMemo(code));
    }
    EXPECT_EQ(groups.NameOf("c1"), "family");
    EXPECT_EQ(groups.NameOf("nope"), "stray");

    UserRecord person({"k", "n", "c2"}, 0);
    EXPECT_EQ(doc.GetUserFieldText(&person, 2, groups), "work");
}

TEST_F(GroupDirectoryTest, MissingSettingsGiveEmptyNames)
{
    const GroupDirectory groups = GroupDirectory::Load();
    EXPECT_EQ(groups.NameOf("c1"), "");
}

}  // namespace
}  // namespace kavel
