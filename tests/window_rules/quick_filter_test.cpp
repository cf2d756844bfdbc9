/*
 * Tests the quick filter, which turns typed text into a QuickFilter and matches it against cell
 * texts held per row in a QuickFilterIndex. Rows are filled by StartRow followed by one AddCell
 * per cell, and a row started again replaces its old cells. RowShows checks each case through
 * Matches on one row and through MatchingRows over the whole index, so both paths must agree.
 * Narrows tells whether a new filter keeps only rows an earlier one kept.
 */
#include "window_rules/quick_filter.h"

#include "document_fixture.h"

namespace kavel {
namespace {

using test::Sjis;

// The texts of one row's cells, each given as source text.
std::vector<std::string> Cells(std::initializer_list<std::string_view> utf8)
{
    std::vector<std::string> cells;
    for (const std::string_view cell : utf8)
        cells.push_back(Sjis(cell));
    return cells;
}

void SetRow(QuickFilterIndex& index, std::uint32_t row, const std::vector<std::string>& cells)
{
    // Each AddCell after StartRow adds a cell to that row.
    index.StartRow(row);
    for (const std::string& cell : cells)
        index.AddCell(cell);
}

// Whether a row of `cells` shows under `typed`, alone and among others; a
// disagreement between the two ways of finding it fails the test.
bool RowShows(const std::vector<std::string>& cells, std::string_view typed)
{
    QuickFilterIndex index;
    // Rows 2 and 4 put other texts around row 7, one of them a single byte, and rows 0, 1, 3, 5
    // and 6 stay unfilled.
    SetRow(index, 2, {Sjis("東"), "Z"});
    SetRow(index, 7, cells);
    SetRow(index, 4, {"\x83"});
    const QuickFilter filter = QuickFilter::FromTyped(typed);
    const bool shows = index.Matches(7, filter);
    // MatchingRows gives one flag per row number up to the highest row filled, so index 7 is row
    // 7.
    EXPECT_EQ(index.MatchingRows(filter)[7], shows) << typed;
    return shows;
}

TEST(QuickFilter, MatchesWhateverTheCaseWidthOrKanaForm)
{
    struct Case {
        std::string_view cell;
        std::string_view typed;
        bool shows;
    };
    const Case cases[] = {
        // ASCII case
        {"Taro Yamada", "tA", true},
        {"taro@EXAMPLE.jp", "Example", true},
        {"Taro", "tarox", false},
        // full-width ASCII either side, the full-width space
        {"ＴＡＲＯ", "tar", true},
        {"taro", "ＴＡＲ", true},
        {"０３－１２３４", "03-12", true},
        {"taro＠example", "o@e", true},
        {"山田　太郎", "田 太", true},
        {"山田 太郎", "田　太", true},
        // half-width katakana with voiced and semi-voiced marks
        {"ｶﾞｯｺｳ", "がっこう", true},
        {"ｶﾞｯｺｳ", "ガッコウ", true},
        {"ガッコウ", "ｶﾞｯｺｳ", true},
        {"ﾊﾟﾝﾔ", "ぱん", true},
        {"ﾊﾞｽ", "バス", true},
        {"ｳﾞｨｰﾅｽ", "ヴィーナス", true},
        {"ﾊﾟﾝ", "はん", false},
        {"ｶﾞｯｺｳ", "ｶｯ", false},
        {"ｼｮｳﾃﾝ｡", "しょうてん。", true},
        // hiragana and katakana
        {"さくら", "サク", true},
        {"サクラ", "くら", true},
        {"すゞき", "スヾキ", true},
        {"さくら", "さくらこ", false},
        // never from the second byte of a double-byte character: "東京"
        // holds the bytes of "結" across its two characters
        {"東京", "結", false},
        {"ソフト", "\\", false},
        {"東京", "京", true},
        // the sex column and the group-name column as shown
        {"♂", "♂", true},
        {"♀", "♂", false},
        {"不明", "不明", true},
        {"グループ１", "ぐるーぷ1", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RowShows({Sjis(c.cell)}, c.typed), c.shows) << c.cell << " / " << c.typed;
}

TEST(QuickFilter, BlankTextIsNoFilterAndAnUnheldCharacterMatchesNothing)
{
    struct Case {
        std::string_view typed;
        bool active;
        bool shows;  // a row "Taro"
    };
    // Only ASCII and full-width spaces make a text blank. In any other text the spaces count, so "
    // Ta" misses Taro. A character the filter cannot hold, such as 한, leaves it active but
    // matching nothing.
    const Case cases[] = {
        {"", false, true},
        {"   ", false, true},
        {"　 ", false, true},
        {" Ta", true, false},
        {"Ta ", true, false},
        {"한", true, false},
        {"Ta한", true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuickFilter::FromTyped(c.typed).IsActive(), c.active) << c.typed;
        EXPECT_EQ(RowShows(Cells({"Taro"}), c.typed), c.shows) << c.typed;
    }
}

TEST(QuickFilter, AMatchStaysInsideOneCell)
{
    const std::vector<std::string> row = Cells({"Taro", "work", "♂"});
    // Each cell is matched on its own, so owo, which spans Taro and work, does not show the row.
    EXPECT_TRUE(RowShows(row, "WOR"));
    EXPECT_TRUE(RowShows(row, "♂"));
    EXPECT_FALSE(RowShows(row, "owo"));
    EXPECT_FALSE(RowShows(row, "k♂"));
}

TEST(QuickFilter, RomajiFindsTheKanaItSpells)
{
    struct Case {
        std::string_view cell;
        std::string_view typed;
        bool shows;
    };
    // Romaji matches kana in either script and either width, both syuu and shuu find しゅう, and a
    // trailing consonant as in suzuk still finds すずき.
    const Case cases[] = {
        {"すずき", "suzuki", true},    {"スズキ", "SUZUKI", true},  {"ｽｽﾞｷ", "suzu", true},
        {"しゅう", "syuu", true},      {"しゅう", "shuu", true},    {"つばさ", "tubasa", true},
        {"つばさ", "tsubasa", true},   {"かんな", "kanna", true},   {"こんにちは", "konnichiha", true},
        {"ほんだ", "honda", true},     {"すずき", "suzuka", false}, {"suzuki@example.jp", "suzuki", true},
        {"すずき", "suzuk", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RowShows(Cells({c.cell}), c.typed), c.shows) << c.cell << " : " << c.typed;
}

TEST(QuickFilter, NarrowsWhenTheNewTextHoldsTheOldOne)
{
    struct Case {
        std::string_view earlier;
        std::string_view later;
        bool narrows;
    };
    // Typed text that holds the earlier text narrows in the plain cases, but romaji can break
    // this, as kan to kana shows. Adding an unheld character to a held text still narrows, while
    // going from an unheld text to a held one does not.
    const Case cases[] = {
        {"", "a", true},      {"a", "ab", true},   {"2", "12", true},  {"ab", "a", false},
        // romaji finds its kana too: "ab" finds ア, which "b" did not
        {"b", "ab", false},   {"suzuk", "suzuki", true}, {"ka", "kan", true}, {"kan", "kana", false},
        {"a", "", false},     {"a", "A", true},    {"か", "ガ", false}, {"か", "ｶｷ", true},
        {"a", "a한", true},   {"한", "a", false},  {"京", "東京", true}, {"結", "東京", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuickFilter::FromTyped(c.later).Narrows(QuickFilter::FromTyped(c.earlier)), c.narrows)
            << c.earlier << " -> " << c.later;
}

TEST(QuickFilterIndex, ARowsNewTextReplacesItsOldOne)
{
    QuickFilterIndex index;
    // An empty index holds no row, and a row it lacks matches only the empty filter.
    EXPECT_FALSE(index.Contains(3));
    EXPECT_TRUE(index.Matches(3, QuickFilter()));
    EXPECT_FALSE(index.Matches(3, QuickFilter::FromTyped("a")));

    SetRow(index, 3, Cells({"Hanako"}));
    SetRow(index, 1, Cells({"Jiro"}));
    SetRow(index, 3, Cells({"Saburo"}));
    EXPECT_TRUE(index.Contains(3));
    EXPECT_FALSE(index.Contains(2));
    EXPECT_FALSE(index.Matches(3, QuickFilter::FromTyped("hana")));
    EXPECT_TRUE(index.Matches(3, QuickFilter::FromTyped("sab")));
    EXPECT_TRUE(index.Matches(1, QuickFilter::FromTyped("jir")));
    EXPECT_FALSE(index.Matches(1, QuickFilter::FromTyped("sab")));
    // Rows 1 and 3 are filled, so four flags come back; Hanako was replaced by Saburo, so hana
    // matches nowhere.
    EXPECT_EQ(index.MatchingRows(QuickFilter::FromTyped("hana")), (std::vector<bool>{false, false, false, false}));
    // O matches Jiro and Saburo without regard to case.
    EXPECT_EQ(index.MatchingRows(QuickFilter::FromTyped("O")), (std::vector<bool>{false, true, false, true}));

    // Clear drops every row, so a later Contains finds none.
    index.Clear();
    EXPECT_FALSE(index.Contains(3));
}

}  // namespace
}  // namespace kavel
