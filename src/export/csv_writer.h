#pragma once

// The shown list as a CSV file: a line of column titles, then a line a row,
// in CP932 with CR LF line ends.

#include "export/shown_table.h"
#include "platform/progress_report.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace kavel {

// Writes the file, stepping `progress` 0, 10, ... 90 through the rows and to
// 100 at the end. Raises FileError naming `path`, which then stays as it was.
void WriteCsv(const ShownTable& table, const std::filesystem::path& path, ProgressReport& progress);

// One field of a CSV line: quoted, with inner quotes doubled, when it holds a
// comma, a double quote or a line break.
std::string CsvField(std::string_view text);

}  // namespace kavel
