#include "dialogs/contact_import.h"

#include "dialogs/import_preview_dlg.h"
#include "import/column_use_memory.h"
#include "import/import_plan.h"
#include "import/import_run.h"
#include "platform/file_error.h"
#include "platform/file_io.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/qt_text.h"
#include "platform/gui/ui_guards.h"

#include <QDir>
#include <QProgressDialog>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace kavel {

namespace {

constexpr const char* kCaption = "インポート";
// Larger files are refused before they are read: no address book's export
// comes near, and the contacts of one would take several times as much memory.
constexpr std::uintmax_t kMaxFileBytes = 256u * 1024 * 1024;
// From this many people on, the work shows its progress and can be cancelled.
constexpr std::size_t kProgressFrom = 1000;

void Warn(QWidget* parent, const QString& text)
{
    ShowMessage(parent, text, kCaption, MessageButtons::Ok, MessageIcon::Warning);
}

// The bytes of the file, or nothing after telling the user why not.
std::optional<std::string> ReadImportFile(QWidget* parent, const std::filesystem::path& path)
{
    const QString where = "\nファイル:" + PathToQString(path);
    UserFileRead read = ReadUserFile(path, kMaxFileBytes);
    switch (read.outcome) {
    case UserFileRead::Outcome::Read:
        return std::move(read.bytes);
    case UserFileRead::Outcome::NotRegular:
        Warn(parent, "通常のファイルではないため読み込めません（名前付きパイプや装置など）。" + where);
        break;
    case UserFileRead::Outcome::TooLarge:
        Warn(parent, "ファイルが大きすぎるため読み込めません（256 MB まで）。" + where);
        break;
    case UserFileRead::Outcome::Failed:
        Warn(parent, "ファイルを読み込めませんでした。" + where + "\n" + QString::fromStdString(ErrnoText(read.error)));
        break;
    }
    return std::nullopt;
}

// A cancellable progress dialog for `total` steps, or no step report at all
// for a small piece of work.
class ImportProgress {
public:
    ImportProgress(QWidget* parent, const QString& label, std::size_t total)
    {
        if (total < kProgressFrom)
            return;
        m_dialog = std::make_unique<QProgressDialog>(label, "キャンセル", 0, static_cast<int>(total), parent);
        m_dialog->setWindowTitle(kCaption);
        m_dialog->setWindowModality(Qt::WindowModal);
        m_dialog->setMinimumDuration(0);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setValue(0);
    }

    ImportStep Step()
    {
        if (!m_dialog)
            return {};
        return [this](std::size_t done, std::size_t) {
            m_dialog->setValue(static_cast<int>(done));
            return !m_dialog->wasCanceled();
        };
    }

private:
    std::unique_ptr<QProgressDialog> m_dialog;
};

}  // namespace

bool ImportContacts(CKavelDoc& doc, QWidget* parent)
{
    FileDialogRequest request;
    request.caption = kCaption;
    request.folder = QDir::homePath();
    request.filter = "vCard/CSV (*.vcf *.csv);;vCard (*.vcf);;CSV (*.csv);;すべてのファイル (*)";
    const std::optional<QString> chosen = CurrentDialogs().OpenFileName(parent, request);
    if (!chosen)
        return false;
    const std::filesystem::path path = chosen->toStdString();
    const std::optional<std::string> bytes = ReadImportFile(parent, path);
    if (!bytes)
        return false;

    const std::vector<interchange::KavelColumnTitle> titles = KavelColumnTitles();
    // Reads the file and works out what the import would do; nothing after
    // a cancel or a file that holds nobody, which is told.
    const auto makePlan = [&](interchange::ReadChoices choices) -> std::optional<ImportPlan> {
        choices.recall = RecallColumnUses;
        interchange::ContactSource source;
        try {
            WaitCursor wait;
            source = interchange::ReadContacts(*bytes, titles, choices);
        } catch (const interchange::ContactFormatError& error) {
            Warn(parent, "このファイルからは人を読み込めませんでした。\n" + QString::fromUtf8(error.what())
                             + "\nファイル:" + PathToQString(path));
            return std::nullopt;
        }
        ImportProgress progress(parent, "ファイルの人を読み込んでいます...", source.contacts.size());
        return ImportPlan::Make(std::move(source), doc, progress.Step());
    };
    std::optional<ImportPlan> plan = makePlan({});
    if (!plan)
        return false;
    CImportPreviewDlg preview(*plan, makePlan, parent);
    if (preview.exec() != QDialog::Accepted)
        return false;

    ImportOutcome outcome = ImportOutcome::Cancelled;
    try {
        ImportProgress progress(parent, "人を取り込んでいます...", plan->PeopleToAdd().size());
        WaitCursor wait;
        outcome = RunImport(doc, *plan, progress.Step());
    } catch (const FileError& error) {
        ShowFileError(parent, error);
        return false;
    }
    if (outcome == ImportOutcome::Cancelled)
        return false;
    if (const std::optional<interchange::CsvColumns>& columns = plan->Columns()) {
        try {
            RememberColumnUses(*columns);
        } catch (const FileError& error) {
            ShowFileError(parent, error);
        }
    }
    ShowMessage(parent, QString("%1 人を取り込みました。").arg(plan->PeopleToAdd().size()), kCaption,
                MessageButtons::Ok, MessageIcon::Information);
    return true;
}

}  // namespace kavel
