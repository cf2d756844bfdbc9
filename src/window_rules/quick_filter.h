#pragma once

// The quick filter of the user list: a text typed above the list that keeps
// the rows showing it in any column. Both sides are folded to one form first,
// so that ASCII case, full-width and half-width forms, and hiragana and
// katakana make no difference; a match starts on a character, never inside a
// double-byte one. Romaji matches the kana it spells too, so that "suzuki"
// finds the reading すずき.

#include "readings/kana_fold.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kavel {

class QuickFilter {
public:
    // No filter: every row shows.
    QuickFilter() = default;
    // The filter for `utf8` as typed. Blank text (spaces only) is no filter;
    // text holding a character CP932 cannot hold matches no row.
    static QuickFilter FromTyped(std::string_view utf8);
    // The same for CP932 text.
    static QuickFilter FromText(std::string_view cp932);

    bool IsActive() const { return m_active; }
    // Whether a row whose folded text is `folded` shows.
    bool Matches(std::string_view folded) const;
    // True when every row this filter shows was shown by `earlier` too, so
    // that only those rows need to be tested again.
    bool Narrows(const QuickFilter& earlier) const;

private:
    friend class QuickFilterIndex;

    // Each text that a row may show to match, in turn.
    template <class Take>
    void ForEachPattern(Take take) const
    {
        take(m_folded);
        if (!m_sounded.empty())
            take(m_sounded);
    }

    bool m_active = false;
    bool m_unmatchable = false;
    std::string m_folded;
    std::string m_sounded;  // the kana of romaji; empty for other text
};

// The folded texts of the rows of a list, kept in one buffer so that each
// keystroke scans them without converting anything. A row is known by a
// small number of its own (the person's id) and holds the texts of its
// cells, each ended by a byte no text holds, so no match runs across cells.
class QuickFilterIndex {
public:
    void Clear();
    // Makes room for `rows` more rows at once rather than growing step by
    // step, which copies the buffer over and over.
    void Reserve(std::size_t rows);
    bool Contains(std::uint32_t row) const;
    // Starts the text of `row` anew, replacing any earlier one; the cells
    // added next, folded, make it up.
    void StartRow(std::uint32_t row);
    void AddCell(std::string_view cell);
    // Whether `row` shows under `filter`; a row without a text shows only
    // when no filter holds.
    bool Matches(std::uint32_t row, const QuickFilter& filter) const;
    // Whether each row shows under `filter`, by row number, found in one
    // pass over the whole buffer: for many rows far faster than Matches.
    std::vector<bool> MatchingRows(const QuickFilter& filter) const;
    // One more than the highest row number known.
    std::size_t RowLimit() const { return m_begin.size(); }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    // Marks the rows whose current text holds `pattern`.
    void MarkMatchingRows(std::string_view pattern, std::vector<bool>& matched) const;

    struct Segment {
        std::size_t begin;
        std::uint32_t row;
    };

    std::string m_text;
    // Where each text starts, in the buffer's order, replaced ones too.
    std::vector<Segment> m_segments;
    std::vector<std::size_t> m_begin;  // kNone for a row without a text
    std::vector<std::size_t> m_end;
    std::uint32_t m_row = 0;  // the row that cells are added to
};

}  // namespace kavel
