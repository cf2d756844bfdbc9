#pragma once

// Rules of the user list and the window around it that need no widget: the
// count text, the search test of a row, the order of group labels, the
// caption and the status-bar text.

#include <cstddef>
#include <string>
#include <string_view>

namespace kavel {

class UserRecord;

// The number of rows right-aligned in six characters, then "人".
std::string CountText(std::size_t rows);
// The count while the quick filter holds: the rows shown, " / ", the people
// of the group, then "人".
std::string FilteredCountText(std::size_t shown, std::size_t total);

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
