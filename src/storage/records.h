#pragma once

// Comma-separated records. A plain record separates its fields by "," with no
// quoting; a quoted record (one person in the record file) puts every field in
// double quotes and ends every field, the last one too, with a comma. Neither
// form escapes anything.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace kavel {

// The next field of a plain record; `rest` moves past the field and its comma.
std::string_view SplitField(std::string_view& rest);

// The next field of a quoted record with its quotes removed; `rest` moves on.
// Plain records read the same as with SplitField as long as no field ends in a
// double quote. After the last field come only empty fields.
std::string_view SplitQuotedField(std::string_view& rest);

// A number field read the usual way: leading decimal digits after blanks and
// one sign; 0 without digits. Values beyond the int range are clamped.
int LeadingNumber(std::string_view text);

// Appends the quoted record of `fields` to `line`, fields unchanged:
// "a","b","c",
void AppendQuotedRecord(std::string& line, std::span<const std::string_view> fields);
std::string ComposeQuotedRecord(std::span<const std::string_view> fields);
std::string ComposeQuotedRecord(std::initializer_list<std::string_view> fields);

}  // namespace kavel
