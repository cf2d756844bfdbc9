/*
 * Tests the text rules behind the list window: the person-count texts, field-by-field search in a
 * UserRecord, the order of group labels, the window caption, and how a status text splits between
 * two panes. Texts in Japanese are built with Sjis so that they compare as the same bytes the code
 * produces.
 */
#include "window_rules/list_texts.h"

#include "document/user_record.h"
#include "document_fixture.h"

#include <string>

namespace kavel {
namespace {

using test::Sjis;

TEST(ListTexts, CountText)
{
    // Counts are padded on the left to six characters, and longer ones are not cut; the filtered
    // form has no padding.
    EXPECT_EQ(CountText(0), "     0" + Sjis("人"));
    EXPECT_EQ(CountText(3), "     3" + Sjis("人"));
    EXPECT_EQ(CountText(123456), "123456" + Sjis("人"));
    EXPECT_EQ(CountText(1234567), "1234567" + Sjis("人"));
    EXPECT_EQ(FilteredCountText(3, 120), "3 / 120" + Sjis("人"));
    EXPECT_EQ(FilteredCountText(0, 100000), "0 / 100000" + Sjis("人"));
}

TEST(ListTexts, SearchMatchesFieldByField)
{
    const UserRecord person({"k", Sjis("山田ソ"), "g", "AB", "m@x.jp", "http://u.jp/", "30", "addr", "tel",
                             "m1", "m2", "spare"},
                            1);
    struct Case {
        int field;
        std::string text;
        bool matches;
    };
    const Case cases[] = {
        {1, Sjis("田"), true},  {1, "\x5C", false},  {1, "", true},      {3, "u.jp", true},
        {4, "M@", false},       {6, "B", true},      {7, "3", true},     {8, "dd", true},
        {9, "te", true},        {10, "m1", true},    {11, "m1", false},  {12, "spa", true},
        {5, "1", true},         {5, "01", true},     {5, Sjis("♂"), false}, {5, "2", false},
        {2, "g", false},        {0, "k", false},     {13, "k", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesSearch(person, c.field, c.text), c.matches) << "field " << c.field << " " << c.text;
}

TEST(ListTexts, UnknownSexCodeFindsEveryoneShownAsUnknown)
{
    struct Case {
        int sex;
        std::string text;
        bool matches;
    };
    const Case cases[] = {
        {0, "0", true}, {3, "0", true}, {9, "0", true}, {1, "0", false}, {2, "0", false},
        {9, "9", true}, {3, "9", false},
    };
    for (const Case& c : cases) {
        const UserRecord person({"k", "n", "", "", "", "", "", "", "", "", "", ""}, c.sex);
        EXPECT_EQ(MatchesSearch(person, 5, c.text), c.matches) << "sex " << c.sex << " " << c.text;
    }
}

TEST(ListTexts, GroupLabelsIgnoreAsciiCase)
{
    EXPECT_TRUE(GroupLabelLess("apple", "Banana"));
    EXPECT_TRUE(GroupLabelLess("Apple", "banana"));
    EXPECT_FALSE(GroupLabelLess("B", "a"));
    EXPECT_TRUE(GroupLabelLess("z", Sjis("家族")));
    // ASCII letters compare without case, and double-byte texts sort after ASCII by their bytes.
    EXPECT_TRUE(GroupLabelLess(Sjis("家族"), Sjis("会社")));  // 89 C6 before 89 EF
}

TEST(ListTexts, CaptionAndStatusTexts)
{
    EXPECT_EQ(WindowCaption(""), Sjis("カヴェル"));
    EXPECT_EQ(WindowCaption("family"), Sjis("カヴェル - family"));

    // Trailing spaces and the CR LF are trimmed. The first comma splits the count pane from the
    // message, and later commas stay in the message.
    const StatusTexts count = SplitStatusText("     3" + Sjis("人") + "  \r\n");
    EXPECT_EQ(count.countPane, "     3" + Sjis("人"));
    EXPECT_EQ(count.messagePane, "");
    const StatusTexts both = SplitStatusText("12,saved, done ");
    EXPECT_EQ(both.countPane, "12");
    EXPECT_EQ(both.messagePane, "saved, done");
}

}  // namespace
}  // namespace kavel
