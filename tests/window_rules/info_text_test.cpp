/*
 * Checks the texts shown in the info pane for a group and for a person. Group texts are built from
 * plain strings. Person texts need a CKavelDoc working on the fixture's program folder, with a
 * person added to it from a comma-separated line.
 */
#include "window_rules/info_text.h"

#include "document/kavel_doc.h"
#include "document/user_file.h"
#include "document_fixture.h"

#include <filesystem>

namespace kavel {
namespace {

using test::Sjis;

class InfoText : public test::ProgramFolderTest {
protected:
    CKavelDoc doc;
};

TEST_F(InfoText, GroupTexts)
{
    // A memo or URL that is empty gets no line at all.
    EXPECT_EQ(GroupInfoText(Sjis("全体"), "", ""), Sjis("<< グループ情報 >>\r\n〔グループ名〕全体"));
    EXPECT_EQ(GroupInfoText("family", "memo", ""), Sjis("<< グループ情報 >>\r\n〔グループ名〕family\r\n〔メモ〕memo"));
    EXPECT_EQ(GroupInfoText("g", "m", "http://g.jp/"),
              Sjis("<< グループ情報 >>\r\n〔グループ名〕g\r\n〔メモ〕m\r\n〔URL〕http://g.jp/"));
    EXPECT_EQ(GroupInfoText("g", "", "u"), Sjis("<< グループ情報 >>\r\n〔グループ名〕g\r\n〔URL〕u"));
}

TEST_F(InfoText, APersonWithANameOnly)
{
    RunFirstRunSetup();
    const UserRecord* person = doc.Person(*doc.AddUserFromLine("k1," + Sjis("山田"), true));
    EXPECT_EQ(PersonInfoText(doc, *person),
              Sjis("<< ユーザ基本情報 >>\r\n〔名前〕山田\r\n〔グループ名〕全体\r\n〔性別〕不明\r\n"));
}

TEST_F(InfoText, EveryFieldUnderItsLabelThenTheMemo)
{
    Write("kavel.ini", "[tree]\r\ncode1=g1\r\nname1=family\r\n[list]\r\ntitle8=" + Sjis("所在地") + ",7,0,100\r\n");
    std::filesystem::create_directories(Path("data"));
    // The memo file holds CR CR LF line breaks and a trailing NUL, 15 bytes in all; the info text
    // shows plain CR LF with no NUL.
    Write("data/k1.dat", std::string("first\r\r\nsecond\0", 15));
    doc.LoadGroups();
    // With no users file, loading reports Missing, yet the groups read earlier from kavel.ini
    // still give g1 the name family.
    ASSERT_EQ(doc.LoadUsers().status, LoadStatus::Missing);
    // Sex code 2 shows as ♀, and field 8 takes the label set by title8.
    const UserRecord* person = doc.Person(*doc.AddUserFromLine("k1,n,g1,2,AB,m@x.jp,http://u.jp/,30,addr,tel,m1,m2,reading", true));
    EXPECT_EQ(PersonInfoText(doc, *person),
              Sjis("<< ユーザ基本情報 >>\r\n〔名前〕n\r\n〔ふりがな〕reading\r\n〔グループ名〕family\r\n〔URL〕http://u.jp/\r\n"
                   "〔メールアドレス〕m@x.jp\r\n〔性別〕♀\r\n〔血液型〕AB\r\n〔年齢〕30\r\n〔所在地〕addr\r\n"
                   "〔電話〕tel\r\n〔メモ１〕m1\r\n〔メモ２〕m2\r\n\r\n<< メモ情報 >>\r\nfirst\r\nsecond"));
}

}  // namespace
}  // namespace kavel
