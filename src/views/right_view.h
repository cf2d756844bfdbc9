#pragma once

// The user list: the people of the selected group (or everybody) in the
// columns of [list], sortable by a click on a header, with the count in the
// status bar. It also steps through its rows for the search and describes
// the first selected person in the information pane.

#include "views/command_target.h"

#include <QTreeView>

#include <string>

namespace kavel {

class CKavelDoc;
class CMainFrame;
class UserListModel;
class UserRecord;

class CRightView : public QTreeView, public CommandTarget {
    Q_OBJECT

public:
    CRightView(CMainFrame& frame, CKavelDoc& doc, QWidget* parent = nullptr);

    void OnInitialUpdate();
    // Lists everybody (root) or the selected group's people. The columns
    // always come from the settings, so a rebuild and a refill show the
    // same columns.
    void FillList(bool bRebuildColumns);
    void SortItems();
    void OnColumnClick(int column);
    void SaveColumnWidths();
    void UpdateCountText();
    int FindNext();
    int GetSelectedPosition() const;
    int CanSendMail() const;
    int CanOpenUrl() const;
    void DeleteImageList();
    // Drops every row before the document frees its people.
    void ReleaseRows();

    int RowCount() const;
    int SelectedCount() const;
    const UserListModel& model() const { return *m_model; }

    bool OnCommand(int command) override;

private:
    void OnItemChanged();
    UserRecord* FirstSelectedPerson() const;
    void SelectOnly(int row);

    CMainFrame& m_frame;
    CKavelDoc& m_doc;
    UserListModel* m_model;
    int m_nSortColumn = 0;
    int m_nLastSortColumn = 0;
    bool m_bSortAscending = true;
    int m_nShownPosition = 0;
};

}  // namespace kavel
