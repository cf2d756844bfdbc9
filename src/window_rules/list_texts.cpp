#include "window_rules/list_texts.h"

#include "document/field_titles.h"
#include "document/user_record.h"
#include "platform/cp932.h"
#include "storage/records.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace kavel {

namespace {

// Byte-wise comparison with bytes as unsigned values; a prefix sorts first.
int CompareBytes(std::string_view a, std::string_view b)
{
    const int result = a.compare(b);
    return result < 0 ? -1 : result > 0 ? 1 : 0;
}

}  // namespace

std::string CountText(std::size_t rows)
{
    static const std::string kPeople = cp932::Literal("人");
    std::string text = std::to_string(rows);
    if (text.size() < 6)
        text.insert(0, 6 - text.size(), ' ');
    return text + kPeople;
}

std::string FilteredCountText(std::size_t shown, std::size_t total)
{
    return std::to_string(shown) + " / " + std::to_string(total) + cp932::Literal("人");
}

ColumnTexts::ColumnTexts(std::initializer_list<std::string_view> texts)
{
    Reserve(texts.size());
    for (const std::string_view text : texts)
        Add(text);
}

void ColumnTexts::Reserve(std::size_t rows)
{
    m_ends.reserve(rows);
}

void ColumnTexts::Clear()
{
    m_ends.clear();
    m_bytes.clear();
}

void ColumnTexts::Add(std::string_view text)
{
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    if (m_bytes.size() > UINT32_MAX)
        throw std::length_error("column texts above 4 GiB");
    m_ends.push_back(static_cast<std::uint32_t>(m_bytes.size()));
}

namespace {

// A row of a sort: its text's first seven bytes (missing ones as zero) and
// then its length, or 8 for any longer text, as one big-endian number, so
// that comparing keys compares short texts whole and long ones as far as
// they go; `rank` settles what the texts leave equal.
using SortRow = RowSorter::Row;

constexpr std::size_t kKeyBytes = 7;
constexpr int kKeyDigits = 8;
constexpr int kRankDigits = 4;

SortRow MakeSortRow(std::string_view text, std::uint32_t row, std::uint32_t rank)
{
    unsigned char bytes[8] = {};
    // An empty text may have no bytes to point at.
    if (!text.empty())
        std::memcpy(bytes, text.data(), std::min(text.size(), kKeyBytes));
    bytes[kKeyBytes] = static_cast<unsigned char>(std::min(text.size(), kKeyBytes + 1));
    std::uint64_t key = 0;
    for (const unsigned char byte : bytes)
        key = key << 8 | byte;
    return {key, row, rank};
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

// Sorts rows by their texts, then by rank, in one direction given as a
// template argument so that no comparison carries a test of it. The rows
// are spread into 256 buckets by one byte of their keys after another, in
// place, skipping the bytes a whole bucket agrees in; rows alike in whole
// keys of short texts go on by the bytes of their ranks, and rows alike in
// whole keys of long texts get new keys from where their texts part. Buckets
// of few rows go to a comparison of keys, the texts beyond them and the
// ranks.
template <bool kAscending>
class RowSort {
public:
    explicit RowSort(const ColumnTexts& texts)
        : m_texts(texts)
    {
    }

    void Sort(LargeVector<SortRow>& rows) const
    {
        // The rows are often in order already, as after a fill that keeps
        // the sort: one pass finds that out.
        if (!std::is_sorted(rows.begin(), rows.end(), Comparison(0)))
            SortFrom(rows.data(), rows.data() + rows.size(), 0, 0);
    }

private:
    // Below this many rows a comparison sort is quicker than a bucket pass.
    static constexpr std::ptrdiff_t kFewRows = 64;
    static constexpr int kLastDigit = kKeyDigits + kRankDigits;

    // Whether `a` goes before `b` when both texts agree before byte
    // `offset`, where their keys start.
    auto Comparison(std::size_t offset) const
    {
        return [this, offset](const SortRow& a, const SortRow& b) {
            if (a.key != b.key)
                return kAscending ? a.key < b.key : a.key > b.key;
            if ((a.key & 0xFF) > kKeyBytes) {
                const std::size_t rest = offset + kKeyBytes;
                const int result = CompareBytes(m_texts[a.row].substr(rest), m_texts[b.row].substr(rest));
                if (result != 0)
                    return kAscending ? result < 0 : result > 0;
            }
            return a.rank < b.rank;
        };
    }

    // The digit of `row` at byte `digit` of its key and then of its rank,
    // counted so that buckets in increasing order of digits are in the order
    // of the sort.
    static unsigned Digit(const SortRow& row, int digit)
    {
        if (digit >= kKeyDigits)
            return row.rank >> (8 * (kLastDigit - 1 - digit)) & 0xFF;
        const unsigned byte = static_cast<unsigned>(row.key >> (8 * (kKeyDigits - 1 - digit))) & 0xFF;
        return kAscending ? byte : 0xFF - byte;
    }

    // The first digit from `digit` on in which rows [first, last) differ:
    // kKeyDigits when their keys are alike, kLastDigit when ranks are too.
    static int FirstDifferingDigit(const SortRow* first, const SortRow* last, int digit)
    {
        std::uint64_t key = 0;
        std::uint32_t rank = 0;
        for (const SortRow* row = first; row != last; ++row) {
            key |= row->key ^ first->key;
            rank |= row->rank ^ first->rank;
        }
        int differing = kLastDigit;
        if (key != 0)
            differing = std::countl_zero(key) / 8;
        else if (rank != 0)
            differing = kKeyDigits + std::countl_zero(rank) / 8;
        return std::max(digit, differing);
    }

    // Gives rows [first, last), whose texts agree in the `offset` + 15
    // bytes before and all go on, keys from the first byte where one of
    // them parts from the others; returns where the new keys start.
    std::size_t KeyFromWhereTextsPart(SortRow* first, SortRow* last, std::size_t offset) const
    {
        const std::size_t start = offset + kKeyBytes;
        const std::string_view lead = m_texts[first->row].substr(start);
        std::size_t common = lead.size();
        for (const SortRow* row = first + 1; row != last && common > 0; ++row)
            common = CommonPrefixLength(m_texts[row->row].substr(start), lead.substr(0, common));
        const std::size_t parting = start + common;
        for (SortRow* row = first; row != last; ++row)
            *row = MakeSortRow(m_texts[row->row].substr(parting), row->row, row->rank);
        return parting;
    }

    // Sorts rows [first, last) that agree before byte `digit` of their keys,
    // which start at byte `offset` of their texts.
    void SortFrom(SortRow* first, SortRow* last, int digit, std::size_t offset) const
    {
        while (last - first >= kFewRows) {
            digit = FirstDifferingDigit(first, last, digit);
            if (digit == kLastDigit)
                return;
            if (digit >= kKeyDigits && (first->key & 0xFF) > kKeyBytes) {
                offset = KeyFromWhereTextsPart(first, last, offset);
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

    const ColumnTexts& m_texts;
};

void SortRows(LargeVector<SortRow>& rows, const ColumnTexts& texts, bool ascending)
{
    if (ascending)
        RowSort<true>(texts).Sort(rows);
    else
        RowSort<false>(texts).Sort(rows);
}

}  // namespace

std::vector<std::uint32_t> SortedRowOrder(const ColumnTexts& sortTexts, const ColumnTexts& tieTexts, bool ascending)
{
    RowSorter sorter;
    const std::span<const std::uint32_t> order = sorter.Order(sortTexts, tieTexts, ascending);
    return std::vector<std::uint32_t>(order.begin(), order.end());
}

std::span<const std::uint32_t> RowSorter::Order(const ColumnTexts& sortTexts, const ColumnTexts& tieTexts,
                                                   bool ascending)
{
    const std::size_t count = sortTexts.size();
    LargeVector<SortRow>& rows = m_rows;
    rows.resize(count);
    // Rows equal in the sort column go by their place among the tie column's
    // texts, rows equal in both by their row number.
    if (&tieTexts != &sortTexts) {
        for (std::size_t row = 0; row < count; ++row)
            rows[row] = MakeSortRow(tieTexts[row], static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(row));
        SortRows(rows, tieTexts, ascending);
        // The order's memory holds each row's tie rank until the order
        // itself is written.
        LargeVector<std::uint32_t>& tieRank = m_order;
        tieRank.resize(count);
        for (std::size_t place = 0; place < count; ++place)
            tieRank[rows[place].row] = static_cast<std::uint32_t>(place);
        for (std::size_t row = 0; row < count; ++row)
            rows[row] = MakeSortRow(sortTexts[row], static_cast<std::uint32_t>(row), tieRank[row]);
    } else {
        for (std::size_t row = 0; row < count; ++row)
            rows[row] = MakeSortRow(sortTexts[row], static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(row));
    }
    SortRows(rows, sortTexts, ascending);
    m_order.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        m_order[i] = rows[i].row;
    return m_order;
}

bool KeepsEveryRow(std::span<const std::uint32_t> order)
{
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i] != i)
            return false;
    return true;
}

bool MatchesSearch(const UserRecord& person, int field, std::string_view text)
{
    if (field == 5) {
        const int code = LeadingNumber(text);
        if (code == kUnknownSexSearchCode)
            return person.sex() != 1 && person.sex() != 2;
        return code == person.sex();
    }
    if (field == 2 || field < 1 || field > 12)
        return false;
    return cp932::ContainsOnCharacter(StoredFieldText(person, field), text);
}

bool GroupLabelLess(std::string_view a, std::string_view b)
{
    return cp932::FoldAsciiCase(a) < cp932::FoldAsciiCase(b);
}

std::string WindowCaption(std::string_view text)
{
    static const std::string kTitle = cp932::Literal("カヴェル");
    if (text.empty())
        return kTitle;
    return kTitle + " - " + std::string(text);
}

StatusTexts SplitStatusText(std::string_view text)
{
    const std::size_t end = text.find_last_not_of(" \t\r\n\v\f");
    text = end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return {std::string(text), {}};
    return {std::string(text.substr(0, comma)), std::string(text.substr(comma + 1))};
}

}  // namespace kavel
