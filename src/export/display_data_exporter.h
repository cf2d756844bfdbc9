#pragma once

// Saves what the user list shows (its columns with their titles, its rows in
// their order) as a web page or a CSV file of the user's choosing, or the
// people of its rows as vCards, then offers to open it. The page and the CSV
// file are CP932 with CR LF line breaks, the vCards UTF-8; every file is
// written through a temporary file so a failed export never leaves half a
// file behind.

#include "export/shown_table.h"
#include "platform/progress_report.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kavel {

// Shows the status bar's progress bar for one export.
using ProgressStarter = std::function<std::unique_ptr<ProgressReport>()>;

class CDisplayDataExporter {
public:
    // Asks for the file, writes it and offers to open it: true when a file
    // was written, false when the user cancelled. Failures raise FileError.
    bool Export(const ShownTable& table, const ProgressStarter& startProgress);

    // Write the page or the CSV file, stepping `progress` 0, 10, ... 90
    // through the rows and to 100 at the end. Raise FileError naming `path`.
    void WriteHtml(const ShownTable& table, const std::filesystem::path& path, ProgressReport& progress);
    void WriteCsv(const ShownTable& table, const std::filesystem::path& path, ProgressReport& progress);
    // One vCard for the person of each row, every field of the person whether
    // shown or not. Returns how many fields held bytes that did not decode
    // and were written without them.
    int WriteVCard(const ShownTable& table, const std::filesystem::path& path, ProgressReport& progress);

    // One cell of the page: an empty text or a single space becomes the
    // full-width space, so the cell keeps its border; markup characters are
    // written as entities, so a name can never add markup or script.
    static std::string HtmlCell(std::string_view text);
    // One field of a CSV line: quoted, with inner quotes doubled, when it
    // holds a comma, a double quote or a line break.
    static std::string CsvField(std::string_view text);
    // True when `path` ends in ".csv" in any case: the file is then written
    // as CSV, and as a page otherwise, whichever filter was chosen.
    static bool IsCsvPath(const std::filesystem::path& path);
    // True when `path` ends in ".vcf" in any case: the file is then written
    // as vCards.
    static bool IsVCardPath(const std::filesystem::path& path);

private:
    // The page's texts and colours, the same for every page.
    void SetHtmlDefaults();

    std::string m_strPageTitle;
    std::string m_strBodyColor;
    std::string m_strHeadColor;
    std::string m_strHeadTextColor;
    std::string m_strRowColor;
    std::string m_strRowTextColor;
    std::string m_strHeadWidth;
    int m_bFooter = 0;
    std::string m_strFooterName;
};

}  // namespace kavel
