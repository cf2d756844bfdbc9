#pragma once

// Which writer a chosen file calls for. The extension of the name decides, in
// any case, whatever filter the user picked in the file dialog; only the
// version of vCards, which no extension tells, follows the filter.

#include <filesystem>

namespace kavel {

enum class ExportFormat { Page, Csv, VCard30, VCard40 };

// ".csv" a CSV file, ".vcf" vCards, anything else (".htm", ".txt", none) a
// page. vCards are 4.0 when `picked`, the format of the filter the user
// picked, is 4.0, and otherwise 3.0, what phones read.
ExportFormat ExportFormatOf(const std::filesystem::path& path, ExportFormat picked);

}  // namespace kavel
