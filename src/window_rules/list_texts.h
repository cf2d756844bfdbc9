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

// The texts of one column of the list row by row, as a sort reads them:
// views that stay valid while the sort runs.
class SortColumn {
public:
    virtual std::size_t size() const = 0;
    virtual std::string_view operator[](std::size_t row) const = 0;
    // Hints for a sort that reads many rows in an order of its own: it names
    // a row some reads before it reads it (`far`), then again a few reads
    // before (`near`), so that the text can be fetched in stages.
    virtual void PrefetchFar(std::size_t row) const { static_cast<void>(row); }
    virtual void PrefetchNear(std::size_t row) const { static_cast<void>(row); }

protected:
    ~SortColumn() = default;
};

// The order of rows after a sort: rows compare by their text in the sort
// column, bytes as unsigned values, and ties by their text in the column
// clicked before; descending reverses both. Equal rows keep their order.
class RowSorter {
public:
    // The order as indexes of rows, held by the sorter until its next sort.
    // Pass the same column twice when the tie column is the sort column.
    std::span<const std::uint32_t> Order(const SortColumn& sortTexts, const SortColumn& tieTexts, bool ascending);

    // A row of a sort: the first bytes of its text and its length as one
    // twelve-byte number, and its place before the sort, which settles ties.
    struct Row {
        std::uint64_t keyHigh;
        std::uint32_t keyLow;
        std::uint32_t place;
    };

private:
    // The order, when written, takes the memory of the rows it is read from.
    LargeVector<Row> m_rows;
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
