#pragma once

// Adds groups or edits one (dialog 132): a name, a URL and a memo, written to
// [tree] of the settings file and then handed to the document. In add mode
// the dialog stays open for the next group.

#include "document/user_record.h"
#include "platform/gui/qt_text.h"

#include <QDialog>

#include <optional>

class QLineEdit;

namespace kavel {

class CKavelDoc;

class CGroupDlg : public QDialog {
    Q_OBJECT

public:
    // Controls, reachable by these numbers as object names.
    static constexpr int kNameEdit = 1000;
    static constexpr int kUrlEdit = 1001;
    static constexpr int kMemoEdit = 1002;
    static constexpr int kExplanation = 1003;
    static constexpr int kNameLabel = 1004;
    static constexpr int kUrlLabel = 1005;
    static constexpr int kMemoLabel = 1006;
    static constexpr int kOkButton = 1;
    static constexpr int kCloseButton = 2;

    // No group: add mode. A group: edit mode for that group.
    CGroupDlg(CKavelDoc& doc, QWidget* parent, std::optional<GroupRecord> group = std::nullopt);

private:
    void CreateControls();
    void OnInitDialog();
    void OnOK();
    void AddGroup(GroupRecord group);
    void EditGroup(GroupRecord group);
    QLineEdit* Edit(int control) const;

    CKavelDoc& m_doc;
    const bool m_bEdit;
    std::optional<GroupRecord> m_pGroup;
    ShownBytes m_shownName;
    ShownBytes m_shownUrl;
    ShownBytes m_shownMemo;
};

}  // namespace kavel
