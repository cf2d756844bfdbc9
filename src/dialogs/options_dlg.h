#pragma once

// The options dialog (144): what a double-click on a person does, whether
// the main window has the information pane and whether the name column sorts
// by the readings of the names. It reads the settings each time
// it opens and writes them on OK.

#include <QDialog>

class QAbstractButton;

namespace kavel {

class COptionsDlg : public QDialog {
    Q_OBJECT

public:
    // Controls, reachable by these numbers as object names.
    static constexpr int kEditUserRadio = 1053;
    static constexpr int kOpenUrlRadio = 1054;
    static constexpr int kSendMailRadio = 1055;
    static constexpr int kShowPaneCheck = 1103;
    static constexpr int kReadingSortCheck = 1104;
    static constexpr int kCancelButton = 1050;
    static constexpr int kOkButton = 1051;

    explicit COptionsDlg(QWidget* parent = nullptr);

private:
    void OnInitDialog();
    void OnOK();

    QAbstractButton* m_editUser;
    QAbstractButton* m_sendMail;
    QAbstractButton* m_openUrl;
    QAbstractButton* m_showPane;
    QAbstractButton* m_readingSort;
};

}  // namespace kavel
