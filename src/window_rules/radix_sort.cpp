#include "window_rules/radix_sort.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace kavel {

namespace {

// Byte-wise comparison with bytes as unsigned values; a prefix sorts first.
int CompareBytes(std::string_view a, std::string_view b)
{
    const int result = a.compare(b);
    return result < 0 ? -1 : result > 0 ? 1 : 0;
}

// A row of a sort: its text's first eleven bytes (missing ones as zero) and
// then its length, or 12 for any longer text, as one big-endian number, so
// that comparing keys compares short texts whole (most names) and long ones
// as far as they go; its place settles what the texts leave equal.
using SortRow = RowSorter::Row;

constexpr std::size_t kKeyBytes = 11;
constexpr int kKeyDigits = 12;
constexpr int kHighKeyDigits = 8;
constexpr int kPlaceDigits = 4;

SortRow MakeSortRow(std::string_view text, std::uint32_t place)
{
    unsigned char bytes[kKeyDigits] = {};
    // An empty text may have no bytes to point at.
    if (!text.empty())
        std::memcpy(bytes, text.data(), std::min(text.size(), kKeyBytes));
    bytes[kKeyBytes] = static_cast<unsigned char>(std::min(text.size(), kKeyBytes + 1));
    std::uint64_t high = 0;
    for (int i = 0; i < kHighKeyDigits; ++i)
        high = high << 8 | bytes[i];
    std::uint32_t low = 0;
    for (int i = kHighKeyDigits; i < kKeyDigits; ++i)
        low = low << 8 | bytes[i];
    return {high, low, place};
}

bool SameKey(const SortRow& a, const SortRow& b)
{
    return a.keyHigh == b.keyHigh && a.keyLow == b.keyLow;
}

bool KeyLess(const SortRow& a, const SortRow& b)
{
    return a.keyHigh != b.keyHigh ? a.keyHigh < b.keyHigh : a.keyLow < b.keyLow;
}

// Whether the text of `row` goes on beyond its key.
bool GoesOn(const SortRow& row)
{
    return (row.keyLow & 0xFF) > kKeyBytes;
}

// How many bytes `a` and `b` agree in from their start.
std::size_t CommonPrefixLength(std::string_view a, std::string_view b)
{
    const std::size_t length = std::min(a.size(), b.size());
    if (length == 0 || std::memcmp(a.data(), b.data(), length) == 0)
        return length;
    return static_cast<std::size_t>(std::mismatch(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(length), b.begin()).first
                                    - a.begin());
}

// How far ahead of its reads a pass names the rows it reads, first far
// and then near.
constexpr std::size_t kFarAhead = 16;
constexpr std::size_t kNearAhead = 8;

// Reads the rows of `texts` in order and gives each text and its row to
// `take`.
template <class Take>
void ReadInOrder(const SortColumn& texts, Take take)
{
    const std::size_t count = texts.size();
    for (std::size_t row = 0; row < count; ++row) {
        if (row + kFarAhead < count)
            texts.PrefetchFar(row + kFarAhead);
        if (row + kNearAhead < count)
            texts.PrefetchNear(row + kNearAhead);
        take(texts[row], static_cast<std::uint32_t>(row));
    }
}

// The texts of a sort by their rows' places: a place is its row, or, after
// a sort by the tie column, the row found at it in `rowAt`.
class PlacedTexts {
public:
    PlacedTexts(const SortColumn& texts, const std::uint32_t* rowAt)
        : m_texts(texts),
          m_rowAt(rowAt)
    {
    }

    std::string_view operator()(std::uint32_t place) const { return m_texts[RowAt(place)]; }

    // Reads the texts of rows [first, last) in their order, fetching ahead,
    // and gives each text and its row to `take`.
    template <class Take>
    void ReadRows(SortRow* first, SortRow* last, Take take) const
    {
        for (SortRow* row = first; row != last; ++row) {
            FetchAhead(row, last, [](const SortRow&) { return true; });
            take((*this)(row->place), *row);
        }
    }

    // For a pass at `row` over rows up to `last`, fetches the texts of the
    // rows a few places on that `reads` says the pass will read.
    template <class Reads>
    void FetchAhead(const SortRow* row, const SortRow* last, Reads reads) const
    {
        if (last - row > static_cast<std::ptrdiff_t>(kFarAhead) && reads(row[kFarAhead]))
            m_texts.PrefetchFar(RowAt(row[kFarAhead].place));
        if (last - row > static_cast<std::ptrdiff_t>(kNearAhead) && reads(row[kNearAhead]))
            m_texts.PrefetchNear(RowAt(row[kNearAhead].place));
    }

private:
    std::size_t RowAt(std::uint32_t place) const { return m_rowAt == nullptr ? place : m_rowAt[place]; }

    const SortColumn& m_texts;
    const std::uint32_t* m_rowAt;
};

// Sorts rows by their texts, then by their places, in one direction given
// as a template argument so that no comparison carries a test of it. The rows are spread into 256 buckets
// by one byte of their keys after another, in place, skipping the bytes a
// whole bucket agrees in; rows alike in whole keys of short texts go on by
// the bytes of their places, and rows alike in whole keys of long texts get
// new keys from where their texts part. Buckets of few rows go to a
// comparison of keys, the texts beyond them and the places.
template <bool kAscending>
class RowSort {
public:
    explicit RowSort(const PlacedTexts& texts)
        : m_textOf(texts)
    {
    }

    void Sort(LargeVector<SortRow>& rows) const
    {
        if (!InOrder(rows.data(), rows.data() + rows.size()))
            SortFrom(rows.data(), rows.data() + rows.size(), 0, 0);
    }

private:
    // Below this many rows a comparison sort is quicker than a bucket pass.
    static constexpr std::ptrdiff_t kFewRows = 64;
    static constexpr int kLastDigit = kKeyDigits + kPlaceDigits;

    // Whether `a` goes before `b` when both texts agree before byte
    // `offset`, where their keys start.
    auto Comparison(std::size_t offset) const
    {
        return [this, offset](const SortRow& a, const SortRow& b) {
            if (!SameKey(a, b))
                return kAscending ? KeyLess(a, b) : KeyLess(b, a);
            if (GoesOn(a)) {
                const std::size_t rest = offset + kKeyBytes;
                const int result = CompareBytes(m_textOf(a.place).substr(rest), m_textOf(b.place).substr(rest));
                if (result != 0)
                    return kAscending ? result < 0 : result > 0;
            }
            return a.place < b.place;
        };
    }

    // Whether rows [first, last) are in order already. They often are: after
    // a fill that keeps the sort, or for the tie column when the list shows
    // its order. One quick pass reads the keys and places; only where rows
    // alike in keys go on (one town's addresses) does a second pass compare
    // their texts, fetched ahead.
    bool InOrder(const SortRow* first, const SortRow* last) const
    {
        bool textsDecide = false;
        for (const SortRow* row = first; last - row > 1; ++row) {
            if (!SameKey(row[0], row[1])) {
                if (kAscending ? KeyLess(row[1], row[0]) : KeyLess(row[0], row[1]))
                    return false;
            } else if (GoesOn(row[0])) {
                textsDecide = true;
            } else if (row[1].place < row[0].place) {
                return false;
            }
        }
        if (!textsDecide)
            return true;
        const auto goesBefore = Comparison(0);
        for (const SortRow* row = first; last - row > 1; ++row) {
            m_textOf.FetchAhead(row, last, GoesOn);
            if (SameKey(row[0], row[1]) && GoesOn(row[0]) && goesBefore(row[1], row[0]))
                return false;
        }
        return true;
    }

    // The digit of `row` at byte `digit` of its key and then of its place,
    // counted so that buckets in increasing order of digits are in the
    // order of the sort.
    static unsigned Digit(const SortRow& row, int digit)
    {
        if (digit >= kKeyDigits)
            return row.place >> (8 * (kLastDigit - 1 - digit)) & 0xFF;
        const unsigned byte =
            digit < kHighKeyDigits ? static_cast<unsigned>(row.keyHigh >> (8 * (kHighKeyDigits - 1 - digit))) & 0xFF
                                   : row.keyLow >> (8 * (kKeyDigits - 1 - digit)) & 0xFF;
        return kAscending ? byte : 0xFF - byte;
    }

    // The first digit from `digit` on in which rows [first, last) differ:
    // kKeyDigits when their keys are alike, kLastDigit when places are too.
    static int FirstDifferingDigit(const SortRow* first, const SortRow* last, int digit)
    {
        std::uint64_t high = 0;
        std::uint32_t low = 0;
        std::uint32_t place = 0;
        for (const SortRow* row = first; row != last; ++row) {
            high |= row->keyHigh ^ first->keyHigh;
            low |= row->keyLow ^ first->keyLow;
            place |= row->place ^ first->place;
        }
        int differing = kLastDigit;
        if (high != 0)
            differing = std::countl_zero(high) / 8;
        else if (low != 0)
            differing = kHighKeyDigits + std::countl_zero(low) / 8;
        else if (place != 0)
            differing = kKeyDigits + std::countl_zero(place) / 8;
        return std::max(digit, differing);
    }

    // Gives rows [first, last), whose texts agree in their first `offset` +
    // kKeyBytes bytes and all go on, keys from the bytes after those, in one
    // pass that also finds how far all of them go on alike. Texts alike to
    // their ends get keys of empty texts, which leave them to their places;
    // texts alike beyond the new keys (addresses in one town) get keys from
    // where they part, in a second pass. Returns where the new keys start.
    std::size_t KeyFromRestOfTexts(SortRow* first, SortRow* last, std::size_t offset) const
    {
        const std::size_t start = offset + kKeyBytes;
        const std::string_view lead = m_textOf(first->place).substr(start);
        std::size_t common = lead.size();
        bool sameLength = true;
        m_textOf.ReadRows(first, last, [&](std::string_view text, SortRow& row) {
            const std::string_view rest = text.substr(start);
            if (common > 0)
                common = CommonPrefixLength(rest, lead.substr(0, common));
            sameLength = sameLength && rest.size() == lead.size();
            row = MakeSortRow(rest, row.place);
        });
        if (common == lead.size() && sameLength) {
            for (SortRow* row = first; row != last; ++row)
                *row = MakeSortRow({}, row->place);
            return start + common;
        }
        if (common < kKeyBytes)
            return start;
        m_textOf.ReadRows(first, last, [&](std::string_view text, SortRow& row) {
            row = MakeSortRow(text.substr(start + common), row.place);
        });
        return start + common;
    }

    // Sorts rows [first, last) that agree before byte `digit` of their keys,
    // which start at byte `offset` of their texts.
    void SortFrom(SortRow* first, SortRow* last, int digit, std::size_t offset) const
    {
        while (last - first >= kFewRows) {
            digit = FirstDifferingDigit(first, last, digit);
            if (digit == kLastDigit)
                return;
            if (digit >= kKeyDigits && GoesOn(*first)) {
                offset = KeyFromRestOfTexts(first, last, offset);
                digit = 0;
                continue;
            }
            std::array<std::size_t, 256> counts{};
            for (const SortRow* row = first; row != last; ++row)
                ++counts[Digit(*row, digit)];
            std::array<SortRow*, 256> ends;
            std::array<SortRow*, 256> next;
            SortRow* end = first;
            for (std::size_t bucket = 0; bucket < 256; ++bucket) {
                next[bucket] = end;
                end += counts[bucket];
                ends[bucket] = end;
            }
            // Each row goes to its bucket, the row it displaces on to its
            // own, until the row in hand belongs where it was taken from.
            for (std::size_t bucket = 0; bucket < 256; ++bucket) {
                while (next[bucket] != ends[bucket]) {
                    SortRow row = *next[bucket];
                    unsigned home = Digit(row, digit);
                    while (home != bucket) {
                        std::swap(row, *next[home]++);
                        home = Digit(row, digit);
                    }
                    *next[bucket]++ = row;
                }
            }
            SortRow* begin = first;
            for (std::size_t bucket = 0; bucket < 256; ++bucket) {
                if (ends[bucket] - begin > 1)
                    SortFrom(begin, ends[bucket], digit + 1, offset);
                begin = ends[bucket];
            }
            return;
        }
        std::sort(first, last, Comparison(offset));
    }

    const PlacedTexts& m_textOf;
};

void SortRows(LargeVector<SortRow>& rows, const PlacedTexts& texts, bool ascending)
{
    if (ascending)
        RowSort<true>(texts).Sort(rows);
    else
        RowSort<false>(texts).Sort(rows);
}

}  // namespace

std::span<const std::uint32_t> RowSorter::Order(const SortColumn& sortTexts, const SortColumn& tieTexts,
                                                   bool ascending)
{
    const std::size_t count = sortTexts.size();
    LargeVector<SortRow>& rows = m_rows;
    rows.resize(count);
    // Rows equal in the sort column go by their place among the tie column's
    // texts, rows equal in both by their row number: the sort column's rows
    // then sort with those places, and the row at each place is looked up.
    LargeVector<std::uint32_t> rowAt;
    if (&tieTexts != &sortTexts) {
        ReadInOrder(tieTexts, [&](std::string_view text, std::uint32_t row) { rows[row] = MakeSortRow(text, row); });
        SortRows(rows, PlacedTexts(tieTexts, nullptr), ascending);
        rowAt.resize(count);
        {
            LargeVector<std::uint32_t> placeOf(count);
            for (std::size_t place = 0; place < count; ++place) {
                rowAt[place] = rows[place].place;
                placeOf[rows[place].place] = static_cast<std::uint32_t>(place);
            }
            ReadInOrder(sortTexts, [&](std::string_view text, std::uint32_t row) {
                rows[row] = MakeSortRow(text, placeOf[row]);
            });
        }
        SortRows(rows, PlacedTexts(sortTexts, rowAt.data()), ascending);
    } else {
        ReadInOrder(sortTexts, [&](std::string_view text, std::uint32_t row) { rows[row] = MakeSortRow(text, row); });
        SortRows(rows, PlacedTexts(sortTexts, nullptr), ascending);
    }
    // The order is written over the rows from their front: the index of
    // place i lands on bytes 4i to 4i + 3, which the rows up to i held.
    auto* orderBytes = reinterpret_cast<unsigned char*>(rows.data());
    for (std::size_t place = 0; place < count; ++place) {
        const SortRow row = rows[place];
        const std::uint32_t index = rowAt.empty() ? row.place : rowAt[row.place];
        std::memcpy(orderBytes + place * sizeof index, &index, sizeof index);
    }
    return {reinterpret_cast<const std::uint32_t*>(orderBytes), count};
}

bool KeepsEveryRow(std::span<const std::uint32_t> order)
{
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] != i)
            return false;
    return true;
}

}  // namespace kavel
