/*
 * Runs the dialog that registers or changes one shortcut's item name and target path. The caller
 * sets m_bRegister and, for a change, the stored CP932 name and path, then calls exec(), which
 * fills the boxes just before the dialog shows. OnOK turns the box texts back into bytes through
 * the ShownBytes kept for each box. It writes the caller's fields only when both boxes are filled
 * and the dialog is accepted. The browse button fills the path box from a file dialog that starts
 * in the folder of what is typed.
 */
#include "editor/shortcut_dlg.h"

#include "platform/cp932.h"
#include "platform/gui/cp932_input.h"
#include "platform/gui/dialog_frame.h"
#include "platform/gui/dialogs.h"
#include "platform/native_path.h"
#include "storage/program_files.h"
#include "window_rules/shortcut_rules.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>

namespace kavel {

namespace {

// Where the file dialog starts: the folder of the target typed so far, or
// the program's data folder.
QString BrowseFolder(const std::string& target)
{
    if (target.empty())
        return QString::fromStdString(ProgramFilePath("data").string());
    std::filesystem::path path = PathFromCp932(target);
    // The error_code overload keeps a missing or unreadable path from throwing; such a path counts
    // as not a folder, so a typed dir/a.txt starts the dialog in dir.
    std::error_code error;
    if (!std::filesystem::is_directory(path, error))
        path = path.parent_path();
    return QString::fromStdString(path.string());
}

}  // namespace

CShortcutDlg::CShortcutDlg(QWidget* parent) : QDialog(parent, kDialogFrame)
{
    auto* name = new QLineEdit;
    name->setObjectName(QString::number(kNameEdit));
    LimitToCp932(name, kMaxShortcutNameBytes);
    auto* path = new QLineEdit;
    path->setObjectName(QString::number(kPathEdit));
    LimitToCp932(path, kMaxShortcutPathBytes);
    auto* browse = new QPushButton("参照(&S)...");
    browse->setObjectName(QString::number(kBrowseButton));
    // Without auto-default, Enter still goes to the default OK button even while browse has the
    // focus.
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, &CShortcutDlg::OnBrowse);

    auto* buttons = new QDialogButtonBox;
    // OK starts without text, which OnInitDialog sets for register or change. Its clicked signal
    // goes to OnOK rather than the box's accepted signal, so the checks there decide whether the
    // dialog closes.
    QPushButton* ok = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QString::number(kOkButton));
    ok->setDefault(true);
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QString::number(kCancelButton));
    connect(ok, &QPushButton::clicked, this, &CShortcutDlg::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* nameLabel = new QLabel("項目名(&N)：");
    nameLabel->setBuddy(name);
    auto* pathLabel = new QLabel("ファイルパス(&P)：");
    pathLabel->setBuddy(path);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(path);
    pathRow->addWidget(browse);
    auto* form = new QFormLayout;
    form->addRow(nameLabel, name);
    form->addRow(pathLabel, pathRow);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    path->setMinimumWidth(260);
    KeepDialogSize(*this);
}

int CShortcutDlg::exec()
{
    // The caller sets the mode and texts after construction, so the boxes can only be filled here,
    // just before the dialog runs.
    OnInitDialog();
    return QDialog::exec();
}

void CShortcutDlg::OnInitDialog()
{
    auto* ok = findChild<QPushButton*>(QString::number(kOkButton));
    // Registering leaves both boxes empty and both ShownBytes members as constructed.
    if (m_bRegister) {
        setWindowTitle("ショートカットの登録");
        ok->setText("登録(&A)");
        return;
    }
    setWindowTitle("ショートカットの変更");
    ok->setText("変更(&A)");
    m_shownName = ShownBytes(m_strName);
    m_shownPath = ShownBytes(m_strPath);
    Edit(kNameEdit)->setText(m_shownName.shown());
    Edit(kPathEdit)->setText(m_shownPath.shown());
}

void CShortcutDlg::OnBrowse()
{
    // The typed text goes back to bytes through the ShownBytes made from the stored path, the same
    // conversion OnOK uses.
    const std::string target = m_shownPath.BytesOf(Edit(kPathEdit)->text());
    FileDialogRequest request;
    request.caption = "ファイルの参照";
    request.folder = BrowseFolder(target);
    request.filter = "すべてのファイル (*)";
    const std::optional<QString> chosen = CurrentDialogs().OpenFileName(this, request);
    if (!chosen)
        return;
    // A path the target field cannot hold whole is refused rather than
    // stored cut or with characters missing.
    const cp932::Encoded path = cp932::FromUtf8(chosen->toStdString());
    if (!path.ok() || path.bytes.size() > static_cast<std::size_t>(kMaxShortcutPathBytes)) {
        ShowMessage(this, "このファイルのパスは登録できません。", "ファイルの参照", MessageButtons::Ok,
                    MessageIcon::Warning);
        return;
    }
    Edit(kPathEdit)->setText(*chosen);
}

void CShortcutDlg::OnOK()
{
    // Each empty box gets the focus before its warning; the caller's fields stay untouched until
    // both checks pass.
    if (Edit(kNameEdit)->text().isEmpty()) {
        Edit(kNameEdit)->setFocus();
        ShowMessage(this, "項目名を設定してください。", "項目名の設定", MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    if (Edit(kPathEdit)->text().isEmpty()) {
        Edit(kPathEdit)->setFocus();
        ShowMessage(this, "ファイルのパスを設定してください。", "ファイルパスの設定", MessageButtons::Ok,
                    MessageIcon::Warning);
        return;
    }
    m_strName = m_shownName.BytesOf(Edit(kNameEdit)->text());
    m_strPath = m_shownPath.BytesOf(Edit(kPathEdit)->text());
    accept();
}

QLineEdit* CShortcutDlg::Edit(int control) const
{
    return findChild<QLineEdit*>(QString::number(control));
}

}  // namespace kavel
