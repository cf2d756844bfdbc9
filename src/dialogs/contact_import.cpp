#include "dialogs/contact_import.h"

#include "dialogs/import_preview_dlg.h"
#include "import/import_plan.h"
#include "import/import_run.h"
#include "platform/file_error.h"
#include "platform/file_io.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/qt_text.h"
#include "platform/gui/ui_guards.h"

#include <QDir>
#include <QProgressDialog>

#include <cerrno>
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
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!error && size > kMaxFileBytes) {
        Warn(parent, "ファイルが大きすぎるため読み込めません（256 MB まで）。" + where);
        return std::nullopt;
    }
    std::optional<std::string> bytes = ReadWholeFile(path);
    if (!bytes)
        Warn(parent, "ファイルを読み込めませんでした。" + where + "\n" + QString::fromStdString(ErrnoText(errno)));
    return bytes;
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

    interchange::ContactSource source;
    try {
        WaitCursor wait;
        source = interchange::ReadContacts(*bytes, KavelColumnTitles());
    } catch (const interchange::ContactFormatError& error) {
        Warn(parent, "このファイルからは人を読み込めませんでした。\n" + QString::fromUtf8(error.what())
                         + "\nファイル:" + PathToQString(path));
        return false;
    }

    std::optional<ImportPlan> plan;
    {
        ImportProgress progress(parent, "ファイルの人を読み込んでいます...", source.contacts.size());
        plan = ImportPlan::Make(std::move(source), doc, progress.Step());
    }
    if (!plan)
        return false;
    CImportPreviewDlg preview(*plan, parent);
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
    ShowMessage(parent, QString("%1 人を取り込みました。").arg(plan->PeopleToAdd().size()), kCaption,
                MessageButtons::Ok, MessageIcon::Information);
    return true;
}

}  // namespace kavel
