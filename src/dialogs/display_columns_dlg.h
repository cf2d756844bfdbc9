#pragma once

// The display-columns dialog (134): which columns the user list shows, in
// which order, and the titles of the four free fields. OK writes the choices
// to the settings; the caller then rebuilds the list.

#include "window_rules/column_choices.h"

#include <QDialog>

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kavel {

class CDisplayColumnsDlg : public QDialog {
    Q_OBJECT

public:
    // Controls, reachable by these numbers as object names.
    static constexpr int kOkButton = 1;
    static constexpr int kCancelButton = 2;
    static constexpr int kColumnList = 1008;
    static constexpr int kTitleEdit = 1009;
    static constexpr int kTitleLabel = 1010;
    static constexpr int kUpButton = 1011;
    static constexpr int kDownButton = 1012;

    explicit CDisplayColumnsDlg(QWidget* parent = nullptr);

private:
    void OnInitDialog();
    void OnOK();
    void OnItemChanged();
    void OnMoveUp();
    void OnMoveDown();
    void OnTitleUpdate(const QString& text);
    // Swaps the selected row with the one `step` rows away, when there is one.
    void MoveSelected(int step);
    void ShowEntry(const ColumnEntry& entry);
    ColumnEntry& EntryOf(const QTreeWidgetItem& item);

    std::vector<ColumnEntry> m_entries;
    QTreeWidget* m_list;
    QPushButton* m_up;
    QPushButton* m_down;
    QLabel* m_titleLabel;
    QLineEdit* m_title;
};

}  // namespace kavel
