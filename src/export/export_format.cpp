/*
 * Chooses the export format from the lower-cased text after the last dot of the file name, so the
 * filter the user picked matters only for the vCard version.
 */
#include "export/export_format.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace kavel {

namespace {

// The extension of the file name, lower-cased; empty without one.
std::string LowerCasedExtension(const std::filesystem::path& path)
{
    const std::string name = path.filename().string();
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return {};
    std::string extension = name.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

}  // namespace

ExportFormat ExportFormatOf(const std::filesystem::path& path, ExportFormat picked)
{
    const std::string extension = LowerCasedExtension(path);
    if (extension == "csv")
        return ExportFormat::Csv;
    if (extension == "vcf")
        return picked == ExportFormat::VCard40 ? ExportFormat::VCard40 : ExportFormat::VCard30;
    // Names with no dot or a trailing dot also become a page.
    return ExportFormat::Page;
}

}  // namespace kavel
