#include "dialogs/display_data_exporter.h"

#include "export/csv_writer.h"
#include "export/export_format.h"
#include "export/page_writer.h"
#include "export/vcard_file_writer.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/qt_text.h"
#include "platform/gui/ui_guards.h"
#include "storage/program_files.h"
#include "storage/shell_ops.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTimer>

namespace kavel {

namespace {

constexpr const char* kCaption = "表示データを出力";
// How long the full bar stays in the status bar after the last line.
constexpr int kFinishedPauseMs = 300;

// Leaves the finished progress in view for a moment, so the user sees the
// export complete, while the window goes on.
void RemoveAfterPause(std::unique_ptr<ProgressReport> progress)
{
    QTimer::singleShot(kFinishedPauseMs, QCoreApplication::instance(),
                       [finished = std::shared_ptr<ProgressReport>(std::move(progress))]() mutable {
                           finished.reset();
                       });
}

// The file dialog's filters, in its order, and the format each stands for.
struct FormatFilter {
    const char* filter;
    ExportFormat format;
};
// "*.htm" also finds ".html" files on the system the files come from.
constexpr FormatFilter kFormatFilters[] = {
    {"Webページ(*.htm,*.html) (*.htm *.html)", ExportFormat::Page},
    {"CSV形式(*.csv) (*.csv)", ExportFormat::Csv},
    {"vCard 3.0（スマートフォン向け） (*.vcf)", ExportFormat::VCard30},
    {"vCard 4.0 (*.vcf)", ExportFormat::VCard40},
};

QString FilterList()
{
    QStringList filters;
    for (const FormatFilter& entry : kFormatFilters)
        filters << entry.filter;
    return filters.join(";;");
}

ExportFormat FormatOfFilter(const QString& filter)
{
    for (const FormatFilter& entry : kFormatFilters)
        if (filter == entry.filter)
            return entry.format;
    return ExportFormat::Page;
}

// Writes the file in the format its name and the picked filter ask for; the
// fields whose bytes did not all decode (vCards only).
int WriteShownTable(const ShownTable& table, const std::filesystem::path& path, ExportFormat format,
                    ProgressReport& progress)
{
    switch (format) {
    case ExportFormat::Csv:
        WriteCsv(table, path, progress);
        return 0;
    case ExportFormat::VCard30:
        return WriteVCard(table, path, interchange::VCardVersion::V30, progress);
    case ExportFormat::VCard40:
        return WriteVCard(table, path, interchange::VCardVersion::V40, progress);
    case ExportFormat::Page:
        break;
    }
    WriteHtml(table, path, progress);
    return 0;
}

}  // namespace

bool CDisplayDataExporter::Export(const ShownTable& table, const ProgressStarter& startProgress)
{
    FileDialogRequest request;
    request.caption = kCaption;
    request.folder = PathToQString(ProgramFilePath("data"));
    request.fileName = "*.htm";
    request.filter = FilterList();
    request.defaultSuffix = "htm";
    const std::optional<SaveChoice> chosen = CurrentDialogs().SaveFileName(nullptr, request);
    if (!chosen)
        return false;
    const std::filesystem::path path = chosen->path.toStdString();
    const ExportFormat format = ExportFormatOf(path, FormatOfFilter(chosen->filter));
    int undecodableFields = 0;
    {
        WaitCursor wait;
        std::unique_ptr<ProgressReport> progress = startProgress();
        undecodableFields = WriteShownTable(table, path, format, *progress);
        RemoveAfterPause(std::move(progress));
    }
    QString text = "正常に保存が終了しました。出力したファイルを開きますか？\nファイル:" + PathToQString(path);
    if (undecodableFields > 0)
        text += QString("\n変換できない文字を含む項目が %1 件ありました。変換できた文字だけを出力しています。")
                    .arg(undecodableFields);
    const MessageAnswer answer = ShowMessage(nullptr, text, kCaption, MessageButtons::YesNo, MessageIcon::Question);
    if (answer == MessageAnswer::Yes)
        ShellOpen(path.string());
    return true;
}

}  // namespace kavel
