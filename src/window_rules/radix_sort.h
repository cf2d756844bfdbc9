#pragma once

// The order of the user list's rows after a click on a column header: a
// radix sort of the rows by the bytes of their texts, in the memory of the
// rows themselves.

#include "platform/large_block.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace kavel {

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

}  // namespace kavel
