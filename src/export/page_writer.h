#pragma once

// The shown list as a web page: its columns and rows as a table in the
// program's colours, with a footer, in CP932 with CR LF line ends.

#include "export/shown_table.h"
#include "platform/progress_report.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace kavel {

// Writes the page, stepping `progress` 0, 10, ... 90 through the rows and to
// 100 at the end. Raises FileError naming `path`, which then stays as it was.
void WriteHtml(const ShownTable& table, const std::filesystem::path& path, ProgressReport& progress);

// One cell of the page: an empty text or a single space becomes the
// full-width space, so the cell keeps its border; markup characters are
// written as entities, so a name can never add markup or script.
std::string HtmlCell(std::string_view text);

}  // namespace kavel
