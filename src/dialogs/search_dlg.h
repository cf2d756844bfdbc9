#pragma once

// The search dialog (143), modeless: each find button sets the window's
// search request from the chosen field and text and runs one search step.
// Several may be open; each keeps nothing between presses.

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kavel {

class SearchHost;

class CSearchDlg : public QDialog {
    Q_OBJECT

public:
    // Controls, reachable by these numbers as object names.
    static constexpr int kFindNextButton = 1042;
    static constexpr int kFindPreviousButton = 1043;
    static constexpr int kTextEdit = 1044;
    static constexpr int kTargetList = 1045;
    static constexpr int kCloseButton = 1046;
    // Says that the search steps through the rows the quick filter shows.
    static constexpr int kFilteredNote = 1047;

    CSearchDlg(SearchHost& host, QWidget* parent = nullptr);

private:
    void OnInitDialog();
    void OnFindNext();
    void OnFindPrevious();
    void Find(bool forward);
    void ShowWhetherFiltered();
    bool event(QEvent* event) override;

    SearchHost& m_host;
    // The targets' CP932 titles, in the order of the drop-down list.
    std::vector<std::string> m_targets;
    QComboBox* m_target;
    QLineEdit* m_text;
    QPushButton* m_findNext;
    QPushButton* m_findPrevious;
    QLabel* m_filteredNote;
};

}  // namespace kavel
