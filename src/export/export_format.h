#pragma once

// Which writer a chosen file calls for. The extension of the name decides, in
// any case, whatever filter the user picked in the file dialog.

#include <filesystem>

namespace kavel {

enum class ExportFormat { Page, Csv, VCard };

// ".csv" a CSV file, ".vcf" vCards, anything else (".htm", ".txt", none) a page.
ExportFormat ExportFormatOf(const std::filesystem::path& path);

}  // namespace kavel
