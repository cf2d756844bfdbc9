#pragma once

// CSV text (RFC 4180) as rows of fields: fields separated by commas, rows by
// CR LF, LF or CR; a quoted field may hold commas, line breaks and doubled
// quotes. Lenient where files are not: a quote inside an unquoted field is
// kept as a character, an unclosed quote runs to the end of the text.

#include <string>
#include <string_view>
#include <vector>

namespace kavel::interchange {

using CsvRow = std::vector<std::string>;

// Every row of `text`, empty lines left out.
std::vector<CsvRow> ParseCsv(std::string_view text);

}  // namespace kavel::interchange
