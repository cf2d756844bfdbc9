#pragma once

// CSV text (RFC 4180) as rows of fields: fields separated by commas (or the
// semicolons or tabs that some programs write instead), rows by CR LF, LF or
// CR; a quoted field may hold commas, line breaks and doubled
// quotes. Lenient where files are not: a quote inside an unquoted field is
// kept as a character, an unclosed quote runs to the end of the text.

#include <string>
#include <string_view>
#include <vector>

namespace kavel::interchange {

using CsvRow = std::vector<std::string>;

// Every row of `text`, empty lines left out.
std::vector<CsvRow> ParseCsv(std::string_view text, char separator = ',');

// The separator of the first line of `text`: whichever of comma, semicolon
// and tab it holds most often outside quotes; a comma when it holds none.
char FindSeparator(std::string_view text);

}  // namespace kavel::interchange
