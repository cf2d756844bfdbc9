/*
 * Dialog that adds groups or edits one: an engaged optional group in the constructor selects edit
 * mode. Controls carry their numeric ids as object names, and Edit finds them that way. In edit
 * mode the edits are filled through ShownBytes objects, and OnOK turns the edited texts back into
 * bytes through the same objects before writing through the document. A successful edit closes the
 * dialog; an add clears the fields and keeps it open for the next group. A FileError is shown, and
 * the dialog stays as it was.
 */
#include "views/group_dlg.h"

#include "document/kavel_doc.h"
#include "platform/file_error.h"
#include "platform/gui/cp932_input.h"
#include "platform/gui/dialog_frame.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/ui_guards.h"
#include "document/group_entries.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kavel {

CGroupDlg::CGroupDlg(CKavelDoc& doc, QWidget* parent, std::optional<GroupRecord> group)
    : QDialog(parent, kDialogFrame), m_doc(doc), m_bEdit(group.has_value()), m_pGroup(std::move(group))
{
    CreateControls();
    OnInitDialog();
}

void CGroupDlg::CreateControls()
{
    // Each row pairs an edit id, a label id, the label text and the byte limit of its edit.
    struct Field {
        int edit;
        int label;
        const char* text;
        int maxBytes;
    };
    const Field fields[] = {
        {kNameEdit, kNameLabel, "グループ名(&G)：", kMaxGroupNameBytes},
        {kUrlEdit, kUrlLabel, "URL(&U)：", kMaxGroupUrlBytes},
        {kMemoEdit, kMemoLabel, "メモ(&M)：", kMaxGroupMemoBytes},
    };
    auto* box = new QGroupBox("グループ情報");
    auto* grid = new QGridLayout(box);
    for (int row = 0; row < 3; ++row) {
        const Field& field = fields[row];
        auto* edit = new QLineEdit;
        edit->setObjectName(QString::number(field.edit));
        LimitToCp932(edit, field.maxBytes);
        auto* label = new QLabel(field.text);
        label->setObjectName(QString::number(field.label));
        // With the buddy set, the label's & mnemonic moves focus to the edit.
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
    }
    auto* explanation = new QLabel;
    explanation->setObjectName(QString::number(kExplanation));
    // The explanation spans both columns below the three rows; OnInitDialog fills in its text.
    grid->addWidget(explanation, 3, 0, 1, 2);

    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton("追加(&A)", QDialogButtonBox::AcceptRole);
    ok->setObjectName(QString::number(kOkButton));
    // Enter presses the add button; the close button has autoDefault off, so it never becomes the
    // default when it has focus.
    ok->setDefault(true);
    QPushButton* close = buttons->addButton("閉じる(&C)", QDialogButtonBox::RejectRole);
    close->setObjectName(QString::number(kCloseButton));
    close->setAutoDefault(false);
    // Only clicked is connected, not the box's accepted signal. The dialog therefore closes only
    // through accept in EditGroup or through the close button.
    connect(ok, &QPushButton::clicked, this, &CGroupDlg::OnOK);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addWidget(buttons);
    box->setMinimumWidth(420);
    KeepDialogSize(*this);
}

void CGroupDlg::OnInitDialog()
{
    auto* explanation = findChild<QLabel*>(QString::number(kExplanation));
    if (m_bEdit) {
        setWindowTitle("グループの編集");
        explanation->setText("説明：編集するグループの情報を設定してください。");
        // The URL and memo as [tree] holds them for the group's code.
        m_shownName = ShownBytes(m_pGroup->name);
        m_shownUrl = ShownBytes(m_doc.LookUpGroupUrl(m_pGroup->code));
        m_shownMemo = ShownBytes(m_doc.LookUpGroupMemo(m_pGroup->code));
        Edit(kNameEdit)->setText(m_shownName.shown());
        Edit(kUrlEdit)->setText(m_shownUrl.shown());
        Edit(kMemoEdit)->setText(m_shownMemo.shown());
        // In edit mode the button reads "OK" instead of "追加".
        findChild<QPushButton*>(QString::number(kOkButton))->setText("OK");
    } else {
        setWindowTitle("グループの追加");
        explanation->setText("説明：追加するグループの情報を設定してください。");
    }
    Edit(kNameEdit)->setFocus();
}

void CGroupDlg::OnOK()
{
    // Only an empty name is refused; a name made only of blanks passes.
    if (Edit(kNameEdit)->text().isEmpty()) {
        ShowMessage(this, "グループ名が未入力です。", "グループの追加", MessageButtons::Ok, MessageIcon::Warning);
        Edit(kNameEdit)->setFocus();
        return;
    }
    // The busy cursor lasts while the record is written and is restored when wait leaves scope,
    // also on a throw.
    WaitCursor wait;
    GroupRecord group;
    group.name = m_shownName.BytesOf(Edit(kNameEdit)->text());
    group.url = m_shownUrl.BytesOf(Edit(kUrlEdit)->text());
    group.memo = m_shownMemo.BytesOf(Edit(kMemoEdit)->text());
    try {
        if (m_bEdit)
            EditGroup(std::move(group));
        else
            AddGroup(std::move(group));
    } catch (const FileError& error) {
        // Nothing was written and the document is as it was: the user may
        // try again or close.
        ShowFileError(this, error);
    }
}

void CGroupDlg::EditGroup(GroupRecord group)
{
    // The code comes from the group being edited, so the update targets exactly that group.
    group.code = m_pGroup->code;
    if (!m_doc.UpdateGroup(group.code, group)) {
        // The settings file was changed behind the program's back: writing
        // anywhere else would overwrite or invent another group.
        ShowMessage(this, "このグループは設定ファイルに見つからないため、変更を保存できませんでした。",
                    "グループの編集", MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    // Only a successful update closes the dialog; on failure the entered texts stay for another
    // try.
    accept();
}

void CGroupDlg::AddGroup(GroupRecord group)
{
    m_doc.AddGroup(std::move(group));
    for (const int control : {kNameEdit, kUrlEdit, kMemoEdit})
        Edit(control)->clear();
    // The ShownBytes are reset along with the edits so they match the now empty fields.
    m_shownName = m_shownUrl = m_shownMemo = ShownBytes();
    // Focus returns to the name so the next group can be typed at once.
    Edit(kNameEdit)->setFocus();
}

QLineEdit* CGroupDlg::Edit(int control) const
{
    // findChild searches all descendants by object name and returns null for an id that no control
    // carries.
    return findChild<QLineEdit*>(QString::number(control));
}

}  // namespace kavel
