/*
 * QuickFilter holds the folded typed text and, for romaji, the kana it spells. QuickFilterIndex
 * holds the folded cell texts of every row in one buffer, with segments recording where each row's
 * texts start. A row is built by StartRow followed by AddCell calls. MatchingRows scans the whole
 * buffer once per pattern, while Matches tests a single row. Narrows lets a caller retest only the
 * rows the earlier filter showed.
 */
#include "window_rules/quick_filter.h"

#include "platform/cp932.h"
#include "readings/kana_fold.h"
#include "readings/romaji.h"

#include <cstring>
#include <iterator>

namespace kavel {

QuickFilter QuickFilter::FromTyped(std::string_view utf8)
{
    // The bytes are still folded when conversion fails; ok() only records the failure.
    const cp932::Encoded encoded = cp932::FromUtf8(utf8);
    QuickFilter filter = FromText(encoded.bytes);
    filter.m_unmatchable = !encoded.ok();
    // Unconvertible text makes the filter active even when blank, so it hides every row.
    filter.m_active = filter.m_active || filter.m_unmatchable;
    return filter;
}

QuickFilter QuickFilter::FromText(std::string_view cp932)
{
    QuickFilter filter;
    filter.m_folded = FoldText(cp932);
    // The filter is active when anything other than spaces remains after folding; "   " is no
    // filter.
    filter.m_active = filter.m_folded.find_first_not_of(' ') != std::string::npos;
    // Text that is not romaji gives no kana, and ForEachPattern then offers only the folded text.
    filter.m_sounded = RomajiToKana(filter.m_folded).value_or("");
    return filter;
}

bool QuickFilter::Matches(std::string_view folded) const
{
    if (!m_active)
        return true;
    if (m_unmatchable)
        return false;
    bool matches = false;
    ForEachPattern([&](const std::string& pattern) {
        // A row shows when either pattern starts on a character in its text.
        matches = matches || cp932::ContainsOnCharacter(folded, pattern);
    });
    return matches;
}

bool QuickFilter::Narrows(const QuickFilter& earlier) const
{
    // An inactive earlier filter showed every row, and an unmatchable filter shows none, so both
    // cases narrow.
    if (!earlier.m_active || m_unmatchable)
        return true;
    // In these cases this filter may show rows the earlier one hid.
    if (!m_active || earlier.m_unmatchable)
        return false;
    // A row this filter shows holds one of its texts, and so one of the
    // earlier filter's when each of those texts holds one of them.
    bool narrows = true;
    ForEachPattern([&](const std::string& pattern) {
        bool holdsEarlier = false;
        earlier.ForEachPattern([&](const std::string& earlierPattern) {
            // For example, an earlier "ab" and a new "abc": every row holding "abc" holds "ab".
            holdsEarlier = holdsEarlier || cp932::ContainsOnCharacter(pattern, earlierPattern);
        });
        narrows = narrows && holdsEarlier;
    });
    return narrows;
}

void QuickFilterIndex::Clear()
{
    m_text.clear();
    m_segments.clear();
    m_begin.clear();
    m_end.clear();
}

void QuickFilterIndex::Reserve(std::size_t rows)
{
    // Rows of an address book rarely hold more text than this; room that is
    // never written costs address space only.
    constexpr std::size_t kBytesPerRow = 128;
    // Room is added to what is already held, not set absolutely.
    m_text.reserve(m_text.size() + rows * kBytesPerRow);
    m_segments.reserve(m_segments.size() + rows);
}

bool QuickFilterIndex::Contains(std::uint32_t row) const
{
    return row < m_begin.size() && m_begin[row] != kNone;
}

void QuickFilterIndex::StartRow(std::uint32_t row)
{
    if (row >= m_begin.size()) {
        // New rows between the old end and this row start without a text.
        m_begin.resize(row + 1, kNone);
        m_end.resize(row + 1, kNone);
    }
    // A replaced text stays in the buffer unused until the next Clear: rows
    // change one at a time, far too rarely to make that worth reclaiming.
    m_begin[row] = m_text.size();
    m_end[row] = m_text.size();
    // Every start appends a segment, including a restart of the same row. Segments therefore stay
    // in buffer order, which MarkMatchingRows walks forward in.
    m_segments.push_back({m_text.size(), row});
    // AddCell writes to this row, so StartRow must come before the cells.
    m_row = row;
}

void QuickFilterIndex::AddCell(std::string_view cell)
{
    AppendFoldedText(m_text, cell);
    // The NUL ends each cell, so no pattern can match across two cells.
    m_text += '\0';
    m_end[m_row] = m_text.size();
}

bool QuickFilterIndex::Matches(std::uint32_t row, const QuickFilter& filter) const
{
    if (!filter.IsActive())
        return true;
    // A row that was never started has no text and is hidden by an active filter.
    if (!Contains(row))
        return false;
    return filter.Matches(std::string_view(m_text).substr(m_begin[row], m_end[row] - m_begin[row]));
}

std::vector<bool> QuickFilterIndex::MatchingRows(const QuickFilter& filter) const
{
    // Every entry starts true with no filter and false with one.
    std::vector<bool> matched(m_begin.size(), !filter.IsActive());
    // An unmatchable filter leaves every row false.
    if (!filter.IsActive() || filter.m_unmatchable)
        return matched;
    // Marks accumulate across patterns, so a row shows when either pattern is found.
    filter.ForEachPattern([&](const std::string& pattern) { MarkMatchingRows(pattern, matched); });
    return matched;
}

void QuickFilterIndex::MarkMatchingRows(std::string_view pattern, std::vector<bool>& matched) const
{
    // An empty pattern marks nothing.
    if (pattern.empty())
        return;
    const char* const text = m_text.data();
    auto segment = m_segments.begin();
    std::size_t from = 0;
    while (from < m_text.size()) {
        // memmem finds the next occurrence of the pattern's bytes from `from` onward.
        const void* found = memmem(text + from, m_text.size() - from, pattern.data(), pattern.size());
        if (found == nullptr)
            break;
        const auto at = static_cast<std::size_t>(static_cast<const char*>(found) - text);
        // Hits come in increasing order, so the segment only moves forward. With segments at 0, 40
        // and 90, a hit at 55 selects the one at 40.
        while (std::next(segment) != m_segments.end() && std::next(segment)->begin <= at)
            ++segment;
        // The segment ends where the next segment begins, or at the end of the buffer.
        const std::size_t end = std::next(segment) == m_segments.end() ? m_text.size() : std::next(segment)->begin;
        const std::uint32_t row = segment->row;
        // A segment left behind by a replaced text starts elsewhere than m_begin of its row, so
        // hits in it do not count.
        const bool current = m_begin[row] == segment->begin;
        // A hit that begins on a trail byte lies inside a double-byte character and is rejected.
        if (current && !cp932::IsTrailByteAt(std::string_view(text + segment->begin, end - segment->begin),
                                             at - segment->begin)) {
            matched[row] = true;
            from = end;  // one match is enough for a row
        } else {
            // On the current segment, a hit inside a character retries from the next byte; a stale
            // segment is skipped whole.
            from = current ? at + 1 : end;
        }
    }
}

}  // namespace kavel
