#pragma once

// The columns of the user list, kept in [list] titleN of the settings file as
// "title,position,shown flag,width"; N is the number of the field the column
// shows.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kavel {

inline constexpr int kMaxListedTitle = 12;  // title1 .. title12

// One titleN value cut into its four fields, as written.
struct ColumnSetting {
    std::string title;
    std::string position;
    std::string shownFlag;
    std::string width;

    static ColumnSetting Parse(std::string_view value);
    std::string Compose() const;
    bool IsShown() const { return shownFlag == "1"; }
};

struct ListColumn {
    int field = 0;      // field number N of titleN
    std::string title;  // header text
    int width = 0;      // pixels
};

// The shown columns from left to right. The settings are read in key order
// up to the first missing titleN. A column titled "グループ名" is left out
// when one group is listed (`groupShown`), unless it comes first.
std::vector<ListColumn> ReadListColumns(bool groupShown);

struct ColumnWidth {
    std::string_view title;
    int width = 0;
};

// Writes each width into the first titleN (1 to 12) whose title is its
// column's title, all in one replacement of the file; nothing for a title no
// entry has. Raises FileError when the file could not be written.
void SaveColumnWidths(std::span<const ColumnWidth> widths);

// The label of field N (1 to 12): the title of [list] titleN, or the field's
// default title when the key is missing.
std::string FieldLabel(int field);

}  // namespace kavel
