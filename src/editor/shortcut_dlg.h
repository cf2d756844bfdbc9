#pragma once

// Registers or changes one shortcut (dialog 152): an item name of at most 100
// bytes and a target of at most 256 bytes, which the browse button fills
// from a file dialog.

#include "platform/gui/qt_text.h"

#include <QDialog>

#include <string>

class QLineEdit;

namespace kavel {

class CShortcutDlg : public QDialog {
    Q_OBJECT

public:
    // Controls, reachable by these numbers as object names.
    static constexpr int kNameEdit = 1084;
    static constexpr int kPathEdit = 1085;
    static constexpr int kBrowseButton = 1086;
    static constexpr int kOkButton = 1;
    static constexpr int kCancelButton = 2;

    explicit CShortcutDlg(QWidget* parent = nullptr);

    // Set before exec(); OK sets the texts to what was typed (CP932).
    bool m_bRegister = true;
    std::string m_strName;
    std::string m_strPath;

    int exec() override;

private:
    void OnInitDialog();
    void OnBrowse();
    void OnOK();
    QLineEdit* Edit(int control) const;

    ShownBytes m_shownName;
    ShownBytes m_shownPath;
};

}  // namespace kavel
