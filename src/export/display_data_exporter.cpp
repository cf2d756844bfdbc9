/*
 * Export asks for a save path, picks the writer from the file's extension alone (csv, vcf, or
 * otherwise a page), runs it under a wait cursor with a progress report, then asks whether to open
 * the file. Every writer streams into an AtomicFileWriter, so the chosen file is replaced only on
 * Commit. The page and CSV writers escape texts byte by byte, as the CP932 comments explain.
 * WriteVCard sends its cards out in batches and returns a count of undecodable fields, which
 * Export adds to its message.
 */
#include "export/display_data_exporter.h"

#include "interchange/vcard_writer.h"
#include "platform/cp932.h"
#include "platform/file_io.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/qt_text.h"
#include "platform/gui/ui_guards.h"
#include "storage/program_files.h"
#include "storage/shell_ops.h"

#include <kavel_version.h>

#include <QThread>

#include <algorithm>
#include <cctype>

namespace kavel {

namespace {

constexpr const char* kCaption = "表示データを出力";
constexpr std::string_view kFullWidthSpace = "\x81\x40";
// How long the full bar stays in the status bar after the last line.
constexpr unsigned long kFinishedPauseMs = 300;

// Writes lines ended by CR LF into the new version of a file.
class LineWriter {
public:
    explicit LineWriter(const std::filesystem::path& path) : m_file(path) {}

    void Line(std::string_view text)
    {
        m_file.Write(text);
        m_file.Write("\r\n");
    }
    void Text(std::string_view text) { m_file.Write(text); }
    void Commit() { m_file.Commit(); }

private:
    AtomicFileWriter m_file;
};

// Steps a progress indicator by tens as the rows go by; the indicator
// repaints only when its value changes.
class RowProgress {
public:
    RowProgress(ProgressReport& progress, int rows) : m_progress(progress), m_rows(rows) {}

    void BeforeRow(int row)
    {
        // The 10LL keeps 10 × row from overflowing int; for example, row 12 of 25 gives 120 / 25 =
        // 4, so the position is 40.
        const int position = 10 * static_cast<int>(10LL * row / m_rows);
        if (position != m_position) {
            m_position = position;
            m_progress.SetPos(position);
        }
    }

private:
    ProgressReport& m_progress;
    int m_rows;
    // Starting at -1 guarantees that the first row always reports 0.
    int m_position = -1;
};

// The extension of the file name, lower-cased; empty without one.
std::string LowerCasedExtension(const std::filesystem::path& path)
{
    const std::string name = path.filename().string();
    // Only the file name is searched, so dots in folder names never count; "a.tar.CSV" gives
    // "csv", "a." gives an empty extension.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return {};
    std::string extension = name.substr(dot + 1);
    // The cast to unsigned char keeps tolower defined for CP932 bytes at 0x80 and above.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

}  // namespace

void CDisplayDataExporter::SetHtmlDefaults()
{
    // The title is converted to CP932 to match the page's declared charset.
    m_strPageTitle = cp932::FromUtf8("ユーザデータ").bytes;
    m_strBodyColor = "#FFFFF0";
    m_strHeadColor = "#6666FF";
    m_strHeadTextColor = "#FFFFFF";
    m_strRowColor = "#FAFAFF";
    m_strRowTextColor = "#000000";
    m_strHeadWidth = "50";
    // Since WriteHtml calls SetHtmlDefaults first, the footer is always written.
    m_bFooter = 1;
    m_strFooterName = "Kavel";
}

bool CDisplayDataExporter::Export(const ShownTable& table, const ProgressStarter& startProgress)
{
    FileDialogRequest request;
    request.caption = kCaption;
    request.folder = PathToQString(ProgramFilePath("data"));
    request.fileName = "*.htm";
    // "*.htm" also finds ".html" files on the system the files come from.
    request.filter = "Webページ(*.htm,*.html) (*.htm *.html);;CSV形式(*.csv) (*.csv);;vCard (*.vcf)";
    request.defaultSuffix = "htm";
    const std::optional<QString> chosen = CurrentDialogs().SaveFileName(nullptr, request);
    if (!chosen)
        return false;
    const std::filesystem::path path = chosen->toStdString();
    int undecodableFields = 0;
    {
        // The block ends the wait cursor and releases the progress report before the question is
        // shown; a FileError from a writer unwinds it and leaves Export.
        WaitCursor wait;
        const std::unique_ptr<ProgressReport> progress = startProgress();
        if (IsCsvPath(path))
            WriteCsv(table, path, *progress);
        else if (IsVCardPath(path))
            undecodableFields = WriteVCard(table, path, *progress);
        else
            WriteHtml(table, path, *progress);
        QThread::msleep(kFinishedPauseMs);
    }
    QString text = "正常に保存が終了しました。出力したファイルを開きますか？\nファイル:" + PathToQString(path);
    // Only the vCard writer sets this count, so the page and CSV exports never add the note.
    if (undecodableFields > 0)
        text += QString("\n変換できない文字を含む項目が %1 件ありました。変換できた文字だけを出力しています。")
                    .arg(undecodableFields);
    const MessageAnswer answer = ShowMessage(nullptr, text, kCaption, MessageButtons::YesNo, MessageIcon::Question);
    if (answer == MessageAnswer::Yes)
        ShellOpen(path.string());
    return true;
}

void CDisplayDataExporter::WriteHtml(const ShownTable& table, const std::filesystem::path& path,
                                     ProgressReport& progress)
{
    // The defaults are set again for every page, so earlier values never carry over.
    SetHtmlDefaults();
    progress.SetPos(0);
    const int columns = table.ColumnCount();
    const int rows = table.RowCount();
    LineWriter out(path);
    // The charset the page declares matches the CP932 bytes of its texts.
    out.Line("<META HTTP-EQUIV=\"Content-type\" CONTENT=\"text/html; charset=Shift_JIS\">");
    out.Line("<META name=\"GENERATOR\" content=\"Kavel\">");
    out.Line("<HTML LANG=\"ja\">");
    out.Line("<HEAD>");
    out.Line(" <TITLE>" + m_strPageTitle + "</TITLE>");
    out.Line("</HEAD>");
    out.Line("<BODY BGCOLOR=\"" + m_strBodyColor + "\">");
    out.Line("<BR><BR><BR>");
    out.Line("<CENTER>");
    out.Line("<TABLE BORDER=1 CELLSPACING=0 CELLPADDING=3 WIDTH=\"85%\">");
    out.Line("  <TBODY>");
    out.Line("  <TR width=\"" + m_strHeadWidth + "\"  BGCOLOR=\"" + m_strHeadColor + "\"  align=\"CENTER\">");
    for (int column = 0; column < columns; ++column)
        out.Line("   <TD><FONT COLOR=\"" + m_strHeadTextColor + "\"><B>" + HtmlCell(table.ColumnTitle(column))
                 + "</FONT></TD>");
    out.Line("  </TR>");
    // The row opening is the same for every row, so it is built once before the loop.
    const std::string rowStart = "  <TR  BGCOLOR=\"" + m_strRowColor + "\"><FONT COLOR=\"" + m_strRowTextColor + "\">";
    RowProgress rowProgress(progress, rows);
    for (int row = 0; row < rows; ++row) {
        rowProgress.BeforeRow(row);
        out.Line(rowStart);
        for (int column = 0; column < columns; ++column)
            out.Line("    <TD>" + HtmlCell(table.CellText(row, column)) + "</TD>");
        out.Line("  </TR>");
    }
    out.Line(" </TBODY>");
    out.Line("</TABLE>");
    out.Line("</CENTER><TR><TR>");
    if (m_bFooter != 0) {
        out.Line("<HR>");
        out.Line("<P align=\"center\">");
        out.Line(cp932::FromUtf8(version::kCopyright).bytes + "\x81\x40" + "Generated by " + m_strFooterName);
        out.Line("</P>");
    }
    out.Line("</BODY>");
    // The closing tag is written without a line end, so the file ends right after it.
    out.Text("</HTML>");
    out.Commit();
    // The bar reaches 100 only after Commit has succeeded.
    progress.SetPos(100);
}

void CDisplayDataExporter::WriteCsv(const ShownTable& table, const std::filesystem::path& path,
                                    ProgressReport& progress)
{
    const int columns = table.ColumnCount();
    const int rows = table.RowCount();
    LineWriter out(path);
    const auto writeLine = [&](const auto& fieldText) {
        std::string line;
        for (int column = 0; column < columns; ++column) {
            if (column > 0)
                line += ',';
            line += CsvField(fieldText(column));
        }
        out.Line(line);
    };
    writeLine([&](int column) { return table.ColumnTitle(column); });
    RowProgress rowProgress(progress, rows);
    for (int row = 0; row < rows; ++row) {
        rowProgress.BeforeRow(row);
        writeLine([&](int column) { return table.CellText(row, column); });
    }
    out.Commit();
    progress.SetPos(100);
}

int CDisplayDataExporter::WriteVCard(const ShownTable& table, const std::filesystem::path& path,
                                     ProgressReport& progress)
{
    // The cards go out a batch at a time, so a book of any size needs the
    // memory of one batch only.
    constexpr std::size_t kCardsPerBatch = 1000;
    const int rows = table.RowCount();
    std::vector<interchange::Contact> batch;
    batch.reserve(kCardsPerBatch);
    int undecodableFields = 0;
    AtomicFileWriter out(path);
    RowProgress rowProgress(progress, rows);
    for (int row = 0; row < rows; ++row) {
        rowProgress.BeforeRow(row);
        RowContact person = table.PersonOfRow(row);
        undecodableFields += person.undecodableFields;
        batch.push_back(std::move(person.contact));
        // A batch is flushed when full or at the last row: 2500 rows are written after rows 999,
        // 1999 and 2499. With zero rows nothing is written, and the committed file is empty.
        if (batch.size() == kCardsPerBatch || row + 1 == rows) {
            out.Write(interchange::WriteVCards(batch));
            batch.clear();
        }
    }
    out.Commit();
    progress.SetPos(100);
    return undecodableFields;
}

std::string CDisplayDataExporter::HtmlCell(std::string_view text)
{
    // Only an empty text or exactly one space is replaced; two spaces go through the escaping loop
    // unchanged.
    if (text.empty() || text == " ")
        return std::string(kFullWidthSpace);
    // The markup characters are ASCII bytes that are never the second byte
    // of a double-byte CP932 character, so the bytes can be escaped one by one.
    std::string cell;
    // The reserve is a lower bound, since entities only lengthen the text.
    cell.reserve(text.size());
    for (const char byte : text) {
        switch (byte) {
        case '&': cell += "&amp;"; break;
        case '<': cell += "&lt;"; break;
        case '>': cell += "&gt;"; break;
        case '"': cell += "&quot;"; break;
        default: cell += byte; break;
        }
    }
    return cell;
}

std::string CDisplayDataExporter::CsvField(std::string_view text)
{
    // As with the markup characters, none of these bytes can be the second
    // byte of a double-byte character.
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string field = "\"";
    for (const char byte : text) {
        if (byte == '"')
            field += '"';
        field += byte;
    }
    field += '"';
    return field;
}

bool CDisplayDataExporter::IsCsvPath(const std::filesystem::path& path)
{
    // "list.CSV" is a CSV path; "list.csv.htm" is not.
    return LowerCasedExtension(path) == "csv";
}

bool CDisplayDataExporter::IsVCardPath(const std::filesystem::path& path)
{
    return LowerCasedExtension(path) == "vcf";
}

}  // namespace kavel
