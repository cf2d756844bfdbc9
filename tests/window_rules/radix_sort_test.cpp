#include "window_rules/radix_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace kavel {
namespace {

// A column of texts held in strings.
class TextColumn final : public SortColumn {
public:
    TextColumn(std::initializer_list<std::string> texts) : m_texts(texts) {}
    explicit TextColumn(std::vector<std::string> texts) : m_texts(std::move(texts)) {}

    std::size_t size() const override { return m_texts.size(); }
    std::string_view operator[](std::size_t row) const override { return m_texts[row]; }

private:
    std::vector<std::string> m_texts;
};

std::vector<std::uint32_t> SortedRowOrder(const SortColumn& sortTexts, const SortColumn& tieTexts, bool ascending)
{
    RowSorter sorter;
    const std::span<const std::uint32_t> order = sorter.Order(sortTexts, tieTexts, ascending);
    return {order.begin(), order.end()};
}

// The list's order of the rows, both ways, must be that of a plain stable
// sort by bytes: by the sort column, then the tie column; and by the sort
// column alone when it is its own tie column, as before the first click.
void ExpectOrderOfAPlainStableSort(const std::vector<std::string>& sortColumn,
                                   const std::vector<std::string>& tieColumn)
{
    const TextColumn sort(sortColumn);
    const TextColumn ties(tieColumn);
    const auto plainOrder = [&](const std::vector<std::string>& tieTexts, bool ascending) {
        std::vector<std::uint32_t> order(sortColumn.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            const int result = sortColumn[a] != sortColumn[b] ? sortColumn[a].compare(sortColumn[b])
                                                              : tieTexts[a].compare(tieTexts[b]);
            return ascending ? result < 0 : result > 0;
        });
        return order;
    };
    for (const bool ascending : {true, false}) {
        SCOPED_TRACE(ascending);
        EXPECT_EQ(SortedRowOrder(sort, ties, ascending), plainOrder(tieColumn, ascending));
        EXPECT_EQ(SortedRowOrder(sort, sort, ascending), plainOrder(sortColumn, ascending));
    }
}

TEST(RadixSort, SortOrderComparesBytesAndBreaksTiesByThePreviousColumn)
{
    const TextColumn sort = {"9", "10", "b", "b", "\x81\x89", "\x95\x73\x96\xBE", "b"};
    const TextColumn ties = {"", "", "z", "a", "", "", "m"};
    EXPECT_EQ(SortedRowOrder(sort, ties, true), (std::vector<std::uint32_t>{1, 0, 3, 6, 2, 4, 5}));
    EXPECT_EQ(SortedRowOrder(sort, ties, false), (std::vector<std::uint32_t>{5, 4, 2, 6, 3, 0, 1}));
    // Rows alike in the sort column go by the tie column, even when nothing
    // else would move them.
    EXPECT_EQ(SortedRowOrder(TextColumn{"x", "x"}, TextColumn{"b", "a"}, true), (std::vector<std::uint32_t>{1, 0}));
    // Rows equal in both columns keep their order either way.
    EXPECT_EQ(SortedRowOrder(TextColumn{"x", "x"}, TextColumn{"y", "y"}, false), (std::vector<std::uint32_t>{0, 1}));
    EXPECT_EQ(SortedRowOrder(TextColumn{"ab", "a"}, TextColumn{"", ""}, true), (std::vector<std::uint32_t>{1, 0}));
}

TEST(RadixSort, SortOrdersLongTextsAndOddBytesLikeAPlainByteComparison)
{
    // Texts alike in their first bytes, texts that end where others
    // go on with NUL bytes, high bytes, empty texts and repeats.
    const std::string nul("abcdefgh\0", 9);
    const std::vector<std::string> sortColumn = {
        "abcdefghij", "abcdefghi", "abcdefgh", nul,  "",     "abcdefghij", "\xFF\xFF",
        "a",          "",          "abcdefgz", "abc\0", "abc", "\x81\x40\x81\x40\x81\x40\x81\x40\x81",
        "0123456789abcdefX", "0123456789abcdef", "0123456789abcde", "0123456789abcdefX", "0123456789abcdeY",
        std::string("0123456789abcde\0", 16), "0123456789a", "0123456789ab", std::string("0123456789a\0", 12),
        "0123456789abc", "0123456789a",
    };
    const std::vector<std::string> tieColumn = {"2", "", "", "", "b", "1", "", "", "a", "", "", "", "",
                                                "z", "", "", "a", "", "", "", "b", "", "", "a"};
    ExpectOrderOfAPlainStableSort(sortColumn, tieColumn);
}

TEST(RadixSort, SortOfManyRowsMatchesAPlainStableSort)
{
    // Enough rows for the bytes of the keys to spread them into buckets:
    // texts of few letters after runs of "a" of every length up to sixteen
    // bytes, more than a key holds, so that rows part at every byte and
    // many share whole keys; a third of them after forty bytes alike, as
    // addresses in one town are, many of those alike to the end, and
    // runs of rows with one long address; NUL and high bytes; a tie column
    // of few values.
    std::mt19937 random(7);
    const std::string letters("a\x81\xFF\0", 4);
    const auto text = [&](std::size_t longest) {
        std::string made(random() % (longest + 1), 'a');
        for (char& c : made)
            c = letters[random() % letters.size()];
        return made;
    };
    std::vector<std::string> sortColumn;
    std::vector<std::string> tieColumn;
    for (std::size_t row = 0; row < 8000; ++row) {
        const std::string town = row % 3 == 0 ? std::string(40, '\x81') : std::string();
        // One seventh of the rows have one and the same long address,
        // another seventh another one, a few of them with more after it.
        if (row % 7 == 0)
            sortColumn.push_back(std::string(30, '\x82'));
        else if (row % 7 == 1)
            sortColumn.push_back(std::string(30, '\x83') + (row % 49 == 1 ? "b" : ""));
        else
            sortColumn.push_back(town + std::string(row % 17, 'a') + text(5));
        tieColumn.push_back(text(2));
    }
    ExpectOrderOfAPlainStableSort(sortColumn, tieColumn);
}

TEST(RadixSort, RowsInOrderAlreadyKeepTheirPlaces)
{
    const TextColumn sorted = {"", "a", "a", "abcdefghi", "b"};
    const std::vector<std::uint32_t> order = SortedRowOrder(sorted, sorted, true);
    EXPECT_TRUE(KeepsEveryRow(order));
    EXPECT_EQ(order, (std::vector<std::uint32_t>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(KeepsEveryRow(SortedRowOrder(sorted, sorted, false)));
    EXPECT_FALSE(KeepsEveryRow(std::vector<std::uint32_t>{1, 0}));
    EXPECT_TRUE(KeepsEveryRow(std::vector<std::uint32_t>{}));

    // Long texts alike in their keys are compared whole: in order they stay,
    // and a pair out of order far down the rows is found.
    std::vector<std::string> addresses;
    for (char last = 'a'; last <= 't'; ++last)
        addresses.insert(addresses.end(), 2, std::string(30, '\x82') + last);
    EXPECT_TRUE(KeepsEveryRow(SortedRowOrder(TextColumn(addresses), TextColumn(addresses), true)));
    std::swap(addresses[31], addresses[33]);
    EXPECT_FALSE(KeepsEveryRow(SortedRowOrder(TextColumn(addresses), TextColumn(addresses), true)));
    ExpectOrderOfAPlainStableSort(addresses, addresses);
}

}  // namespace
}  // namespace kavel
