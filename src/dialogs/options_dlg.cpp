/*
 * Builds the options dialog, fills it from the stored settings and writes all three settings back
 * in one call on OK. The constructor puts the three double-click choices into one group box, so
 * they share a parent and act as one exclusive set, then calls OnInitDialog to match the controls
 * to ReadDoubleClickAction, ReadNoInfoPane and ReadNameSortsByReading. OnOK passes the three
 * choices to StoreOptions. A FileError shows the error and leaves the dialog open, and a true
 * result adds a notice that the change takes effect at the next start.
 */
#include "dialogs/options_dlg.h"

#include "dialogs/numbered_control.h"
#include "platform/file_error.h"
#include "platform/gui/dialog_frame.h"
#include "platform/gui/dialogs.h"
#include "window_rules/option_settings.h"
#include "window_rules/window_settings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kavel {

// Every control is made in the initializer list, so the member pointers are set before the layout
// code and OnInitDialog use them.
COptionsDlg::COptionsDlg(QWidget* parent)
    : QDialog(parent, kDialogFrame),
      m_editUser(Numbered(new QRadioButton("ユーザの編集    （データ編集ができるダイアログを表示します。）"), kEditUserRadio)),
      m_sendMail(Numbered(new QRadioButton("メーラ起動　 　（標準のメーラを起動します。）"), kSendMailRadio)),
      m_openUrl(Numbered(new QRadioButton("ブラウザ起動　（ブラウザを起動しホームページを表示します。）"), kOpenUrlRadio)),
      m_showPane(Numbered(new QCheckBox("選択したユーザ情報を表示　（情報ウィンドウを表示します。）"), kShowPaneCheck)),
      m_readingSort(Numbered(new QCheckBox("名前の列を読みの順に並べる"), kReadingSortCheck))
{
    setWindowTitle("オプション");

    auto* clickBox = new QGroupBox("ユーザレコードをダブルクリックした時(&E)");
    auto* clickLayout = new QVBoxLayout(clickBox);
    // Adding the radios to clickBox's layout makes clickBox their parent, which makes their checks
    // exclusive of one another.
    for (QAbstractButton* radio : {m_editUser, m_sendMail, m_openUrl})
        clickLayout->addWidget(radio);

    auto* settingsBox = new QGroupBox("設定項目");
    auto* settingsLayout = new QVBoxLayout(settingsBox);
    settingsLayout->addWidget(clickBox);
    settingsLayout->addWidget(m_showPane);
    // Left-aligned at the width of its text, like the choices above it.
    settingsLayout->addWidget(m_readingSort, 0, Qt::AlignLeft);

    auto* ok = Numbered(new QPushButton("OK"), kOkButton);
    ok->setDefault(true);
    auto* cancel = Numbered(new QPushButton("キャンセル"), kCancelButton);
    // With auto-default off, Enter goes to OK even while Cancel has the focus.
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &COptionsDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("説明：アプリケーションの設定を行います。"));
    layout->addWidget(settingsBox);
    layout->addLayout(buttons);
    KeepDialogSize(*this);
    // This runs last, so the dialog opens showing the settings as they are stored now.
    OnInitDialog();
}

void COptionsDlg::OnInitDialog()
{
    switch (ReadDoubleClickAction()) {
    case DoubleClickAction::EditUser:
        m_editUser->setChecked(true);
        break;
    case DoubleClickAction::SendMail:
        m_sendMail->setChecked(true);
        break;
    case DoubleClickAction::OpenUrl:
        m_openUrl->setChecked(true);
        break;
    }
    // The stored setting says there is no pane, so the box shows its inverse.
    m_showPane->setChecked(!ReadNoInfoPane());
    m_readingSort->setChecked(ReadNameSortsByReading());
}

void COptionsDlg::OnOK()
{
    bool paneChanged = false;
    try {
        // OpenUrl is the fallback: it is stored whenever neither of the first two radios is
        // checked.
        paneChanged = StoreOptions(m_editUser->isChecked()   ? DoubleClickAction::EditUser
                                   : m_sendMail->isChecked() ? DoubleClickAction::SendMail
                                                             : DoubleClickAction::OpenUrl,
                                   m_showPane->isChecked(), m_readingSort->isChecked());
    } catch (const FileError& error) {
        ShowFileError(this, error);
        // Returning without accept keeps the dialog open, so the user can try again or cancel.
        return;
    }
    // Only a change that StoreOptions reports, through its true result, brings up the restart
    // notice. Other changes close the dialog without a message.
    if (paneChanged)
        ShowMessage(this, "設定の変更は次回起動時から有効になります。", "設定の変更", MessageButtons::Ok,
                    MessageIcon::Information);
    accept();
}

}  // namespace kavel
