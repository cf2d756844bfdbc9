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
