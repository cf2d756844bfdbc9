#pragma once

// The choices of the display-columns dialog over [list] title1 to title12:
// each field's title, place and shown flag, read for the dialog and written
// back in the order the user left them, widths kept. The reading (title12)
// is offered hidden and written only once the user chose something for it,
// so a book whose user never did keeps the settings file it had.

#include <string>
#include <vector>

namespace kavel {

inline constexpr int kMaxColumnTitleBytes = 200;

// The position of a title whose stored value is missing or empty: after
// every stored one.
inline constexpr int kUnplacedPosition = 1000;

struct ColumnEntry {
    std::string text;  // CP932
    bool shown = false;
    int position = 0;
    int field = 0;           // N of titleN, 1 to 12
    bool renamable = false;  // only fields 8 to 12 may be renamed
};

// The twelve entries sorted by position, equal positions in field order.
// Fields 1 to 7 always carry their default titles; a missing or empty value
// gives the field's default title, not shown, at kUnplacedPosition.
std::vector<ColumnEntry> ReadColumnEntries();

// Writes every entry with its index in `rows` as its position and the width
// each key holds now, all keys in one replacement of the file; the reading
// not while it has no stored value and stays as it came (hidden, under its
// default title, after every other row). Raises FileError when the file
// could not be written.
void WriteColumnEntries(const std::vector<ColumnEntry>& rows);

}  // namespace kavel
