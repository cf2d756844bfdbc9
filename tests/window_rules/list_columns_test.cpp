/*
 * Tests how the list's columns are read from the [list] titleN keys of kavel.ini, how their widths
 * are written back and how field labels are found. WriteTitles turns a vector into the keys
 * title1, title2 and so on, skipping empty entries so that a gap leaves its key out. Titles
 * reduces columns to their headings for comparison.
 */
#include "window_rules/list_columns.h"

#include "document/user_file.h"
#include "document_fixture.h"

namespace kavel {
namespace {

using test::Sjis;

class ListColumns : public test::ProgramFolderTest {
protected:
    void WriteTitles(const std::vector<std::string>& values)
    {
        std::string ini = "[list]\r\n";
        for (std::size_t i = 0; i < values.size(); ++i)
            if (!values[i].empty())
                ini += "title" + std::to_string(i + 1) + "=" + values[i] + "\r\n";
        Write("kavel.ini", ini);
    }

    static std::vector<std::string> Titles(const std::vector<ListColumn>& columns)
    {
        std::vector<std::string> titles;
        for (const auto& column : columns)
            titles.push_back(column.title);
        return titles;
    }
};

TEST_F(ListColumns, DefaultColumnsForEverybodyAndForAGroup)
{
    RunFirstRunSetup();
    const std::vector<std::string> everybody = {Sjis("名前"), Sjis("グループ名"), Sjis("年齢"), Sjis("血液型"),
                                                Sjis("住所"), Sjis("電話"),       Sjis("メモ１"), Sjis("メモ２")};
    EXPECT_EQ(Titles(ReadListColumns(false)), everybody);
    std::vector<std::string> group = everybody;
    // The list for one group drops the group-name column, second here.
    group.erase(group.begin() + 1);
    EXPECT_EQ(Titles(ReadListColumns(true)), group);

    const auto columns = ReadListColumns(false);
    EXPECT_EQ(columns[0].field, 1);
    EXPECT_EQ(columns[2].field, 7);
    EXPECT_EQ(columns[7].field, 11);
    EXPECT_EQ(columns[7].width, 100);
}

TEST_F(ListColumns, SettingsRules)
{
    WriteTitles({
        "B,1,1,50",          // title1
        "A,1,1,60",          // title2: same position, placed after title1
        "hidden,0,0,70",     // title3
        "flag01,0,01,70",    // title4: shown only for exactly "1"
        "first,0,1,abc",     // title5: width not a number
        "three,2,1",         // title6: no width field
        "two,3",             // title7: no flag, hidden
        "",                  // title8 missing: later keys ignored
        "late,4,1,10",       // title9
    });
    const auto columns = ReadListColumns(false);
    // Only shown columns remain, ordered by position with ties in key order: first at 0, B then A
    // at 1, three at 2. late is never read because reading stops at the missing title8.
    EXPECT_EQ(Titles(columns), (std::vector<std::string>{"first", "B", "A", "three"}));
    EXPECT_EQ(columns[0].width, 0);
    // field is the number of the key the column came from, here title5.
    EXPECT_EQ(columns[0].field, 5);
    EXPECT_EQ(columns[3].width, 0);
}

TEST_F(ListColumns, GroupNameColumnIsKeptWhenItComesFirst)
{
    // In the group list, only a group-name column at the first position survives; the copy at
    // position 2 is dropped.
    WriteTitles({Sjis("グループ名") + ",0,1,80", Sjis("名前") + ",1,1,90", Sjis("グループ名") + ",2,1,80"});
    EXPECT_EQ(Titles(ReadListColumns(true)), (std::vector<std::string>{Sjis("グループ名"), Sjis("名前")}));
}

TEST_F(ListColumns, TwelveKeysAreRead)
{
    std::vector<std::string> values(12);
    for (int i = 0; i < 12; ++i)
        values[static_cast<std::size_t>(i)] = "t" + std::to_string(i + 1) + "," + std::to_string(11 - i) + ",1,5";
    WriteTitles(values);
    const auto columns = ReadListColumns(false);
    ASSERT_EQ(columns.size(), 12u);
    EXPECT_EQ(columns[0].field, 12);
    EXPECT_EQ(columns[11].field, 1);
}

TEST_F(ListColumns, WidthGoesToTheFirstEntryWithTheTitle)
{
    WriteTitles({"name,0,1,100", "same,1,1,100", "same,2,0,100"});
    // Each width goes to the first key whose title matches, so title2 gets 140 and title3 keeps
    // 100; a title that no key has changes nothing.
    const ColumnWidth widths[] = {{"same", 140}, {"nobody", 10}, {"name", 90}};
    SaveColumnWidths(widths);
    EXPECT_EQ(Read("kavel.ini"), "[list]\r\ntitle1=name,0,1,90\r\ntitle2=same,1,1,140\r\ntitle3=same,2,0,100\r\n");

    // An empty title matches no key, so the file stays as it was.
    const ColumnWidth untitled[] = {{"", 33}};
    SaveColumnWidths(untitled);
    EXPECT_EQ(Read("kavel.ini"), "[list]\r\ntitle1=name,0,1,90\r\ntitle2=same,1,1,140\r\ntitle3=same,2,0,100\r\n");
}

TEST_F(ListColumns, FieldLabelsComeFromTheTitlesOrTheDefaults)
{
    // Only title8 is set, so the other fields fall back to their default labels.
    WriteTitles({"", "", "", "", "", "", "", Sjis("所在地") + ",7,0,100"});
    EXPECT_EQ(FieldLabel(8), Sjis("所在地"));
    EXPECT_EQ(FieldLabel(1), Sjis("名前"));
    EXPECT_EQ(FieldLabel(11), Sjis("メモ２"));
}

}  // namespace
}  // namespace kavel
