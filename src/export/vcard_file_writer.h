#pragma once

// The people of the shown list's rows as a vCard file (UTF-8, version 3.0 or
// 4.0), for other address books.

#include "export/shown_table.h"
#include "interchange/vcard_writer.h"
#include "platform/progress_report.h"

#include <filesystem>

namespace kavel {

// One vCard for the person of each row, in row order, every field of the
// person whether shown or not, stepping `progress` 0, 10, ... 90 through the
// rows and to 100 at the end. Returns how many fields held bytes that did not
// decode and were written without them. Raises FileError naming `path`,
// which then stays as it was.
int WriteVCard(const ShownTable& table, const std::filesystem::path& path, interchange::VCardVersion version,
               ProgressReport& progress);

}  // namespace kavel
