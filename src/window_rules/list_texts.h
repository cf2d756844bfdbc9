#pragma once

// Rules of the user list and the window around it that need no widget: the
// count text, the row order of a sort, the search test of a row, the order of
// group labels, the caption and the status-bar text.

#include "platform/large_block.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kavel {

class UserRecord;

// The number of rows right-aligned in six characters, then "人".
std::string CountText(std::size_t rows);
// The count while the quick filter holds: the rows shown, " / ", the people
// of the group, then "人".
std::string FilteredCountText(std::size_t shown, std::size_t total);

// The texts of one column of the list, row after row in one block of at
// most 4 GiB.
class ColumnTexts {
public:
    ColumnTexts() = default;
    ColumnTexts(std::initializer_list<std::string_view> texts);

    void Reserve(std::size_t rows);
    // Empties the texts, keeping the memory for the next ones.
    void Clear();
    void Add(std::string_view text);
    std::size_t size() const { return m_ends.size(); }
    std::string_view operator[](std::size_t row) const
    {
        const std::size_t begin = row == 0 ? 0 : m_ends[row - 1];
        return std::string_view(m_bytes.data() + begin, m_ends[row] - begin);
    }

private:
    LargeVector<std::uint32_t> m_ends;  // where the text of each row ends
    LargeVector<char> m_bytes;
};

// The order of rows after a sort: rows compare by their text in the sort
// column, bytes as unsigned values, and ties by their text in the column
// clicked before; descending reverses both. Equal rows keep their order.
std::vector<std::uint32_t> SortedRowOrder(const ColumnTexts& sortTexts, const ColumnTexts& tieTexts, bool ascending);

// The same, keeping its working memory from one sort to the next: a list of
// a million rows would otherwise touch some twenty megabytes of fresh pages
// with every sort.
class RowSorter {
public:
    // Pass the same texts twice when the tie column is the sort column.
    std::span<const std::uint32_t> Order(const ColumnTexts& sortTexts, const ColumnTexts& tieTexts, bool ascending);

    struct Row {
        std::uint64_t key;
        std::uint32_t row;
        std::uint32_t rank;
    };

private:
    LargeVector<Row> m_rows;
    LargeVector<std::uint32_t> m_order;
};

// Whether `order` leaves every row where it is.
bool KeepsEveryRow(std::span<const std::uint32_t> order);

// The sex code searched for everybody shown as "不明", whose stored code is
// neither 1 nor 2.
inline constexpr int kUnknownSexSearchCode = 0;

// Whether `person` matches the search for `text` in field `field`: a
// substring that starts on a character (fields 1, 3, 4 and 6 to 12), the sex
// code given as a number (field 5, kUnknownSexSearchCode for any code but 1
// and 2); never for the group name (2) or any other number.
bool MatchesSearch(const UserRecord& person, int field, std::string_view text);

// True when label `a` sorts before `b` among the groups of the tree: ASCII
// letters compared without case, everything else byte by byte.
bool GroupLabelLess(std::string_view a, std::string_view b);

// The window caption: "カヴェル", or "カヴェル - " and the text.
std::string WindowCaption(std::string_view text);

// A status text cut for the two panes of the status bar: trailing blanks go;
// with a comma, the part before the first one goes to the count pane and the
// rest to the message pane, otherwise all of it to the count pane.
struct StatusTexts {
    std::string countPane;
    std::string messagePane;
};
StatusTexts SplitStatusText(std::string_view text);

}  // namespace kavel
