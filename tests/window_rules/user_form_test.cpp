/*
 * Tests the editor form's labels: MakeLabel cuts a title to a byte limit without splitting a
 * double-byte character and adds the access key and a full-width colon. ReplaceCommas makes every
 * comma full-width in place, BuildLabels takes the twelve labels from the column titles, and the
 * remembered start page is read and written.
 */
#include "window_rules/user_form.h"

#include "document_fixture.h"

namespace kavel {
namespace {

using test::Sjis;

TEST(MakeLabel, CutsLongTitlesBetweenCharacters)
{
    struct Case {
        std::string text;
        std::size_t max;
        char letter;
        std::string label;
    };
    // A title of exactly 14 bytes fits; "123456789012345" is 15 bytes, so it keeps 14 − 2 = 12
    // bytes and adds "..". With a limit of 6, 血液型名 (8 bytes) keeps 血液.
    const Case cases[] = {
        {Sjis("名前"), 14, 'H', Sjis("名前(&H)：")},
        {"12345678901234", 14, 'F', Sjis("12345678901234(&F)：")},
        {"123456789012345", 14, 'F', Sjis("123456789012..(&F)：")},
        // Ten double-byte characters: the first twelve bytes are six of them.
        {Sjis("東京都千代田区丸の内"), 14, 'F', Sjis("東京都千代田..(&F)：")},
        // One byte, then double-byte ones: byte 12 would split a character.
        {"a" + Sjis("東京都千代田区丸の内"), 14, 'F', "a" + Sjis("東京都千代..(&F)：")},
        {Sjis("血液型名"), 6, 'S', Sjis("血液..(&S)：")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(MakeLabel(c.text, c.max, c.letter), c.label);
    }
}

TEST(ReplaceCommas, EveryCommaBecomesFullWidthAndCharactersStayWhole)
{
    // The string is changed in place as well as returned, and the double-byte ソ stays whole beside
    // the replaced commas.
    std::string text = "a,b," + Sjis("ソ") + ",";
    EXPECT_EQ(ReplaceCommas(text), Sjis("a，b，ソ，"));
    EXPECT_EQ(text, Sjis("a，b，ソ，"));
    std::string none = Sjis("表");
    EXPECT_EQ(ReplaceCommas(none), Sjis("表"));
}

class UserForm : public test::ProgramFolderTest {};

TEST_F(UserForm, LabelsComeFromTheColumnTitles)
{
    // The title is 18 bytes of kana and kanji plus XX, over the limit, so the address label keeps
    // six characters (12 bytes) and adds "..".
    Write("kavel.ini", "[list]\r\ntitle8=" + Sjis("お住まいの住所です") + "XX,7,1,100\r\n");
    std::vector<FormLabel> labels = BuildLabels();
    // Twelve labels come back; the fifth is the sex box itself rather than a separate label
    // control.
    ASSERT_EQ(labels.size(), 12u);
    EXPECT_EQ(labels[0].control, id::basic_page::kNameLabel);
    EXPECT_EQ(labels[0].text, Sjis("名前(&H)："));
    EXPECT_EQ(labels[4].control, id::basic_page::kSexBox);
    EXPECT_EQ(labels[4].text, Sjis("性別(&O)："));
    EXPECT_EQ(labels[7].control, id::basic_page::kAddressLabel);
    EXPECT_EQ(labels[7].text, Sjis("お住まいの住..(&F)："));
    EXPECT_EQ(labels[11].control, id::basic_page::kReadingLabel);
    EXPECT_EQ(labels[11].text, Sjis("ふりがな(&Y)："));

    // An ASCII title with an empty width field still gives its label, followed by a full-width
    // colon.
    Write("kavel.ini", "[list]\r\ntitle12=Yomi,3,1,\r\n");
    labels = BuildLabels();
    EXPECT_EQ(labels[11].text, "Yomi(&Y)" + Sjis("："));
}

TEST_F(UserForm, StartPageOutsideTheThreeOpensTheBasicPage)
{
    // Only pages 0 to 2 are kept; 3, −1 or no stored value open page 0.
    for (const auto& [stored, page] : std::vector<std::pair<std::string, int>>{{"", 0}, {"1", 1}, {"2", 2}, {"3", 0}, {"-1", 0}}) {
        SCOPED_TRACE(stored);
        Write("kavel.ini", stored.empty() ? std::string() : "[user]\r\npage=" + stored + "\r\n");
        EXPECT_EQ(ReadUserSheetPage(), page);
    }
    // A successful write reports no error and creates the [user] section.
    EXPECT_FALSE(WriteUserSheetPage(1).has_value());
    EXPECT_EQ(Read("kavel.ini"), "[user]\r\npage=1\r\n");
}

}  // namespace
}  // namespace kavel
