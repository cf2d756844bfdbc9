#pragma once

// The user list: the people of the selected group (or everybody) in the
// columns of [list], sortable by a click on a header, with the count in the
// status bar. It also steps through its rows for the search and describes
// the first selected person in the information pane.

#include "document/document_observer.h"
#include "views/command_target.h"
#include "views/user_list_model.h"

#include <QTableView>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QMenu;

namespace kavel {

class CKavelDoc;
class PaneHost;
class UserRecord;

class CRightView : public QTableView, public CommandTarget {
    Q_OBJECT

public:
    CRightView(CKavelDoc& doc, PaneHost& host, QWidget* parent = nullptr);

    void OnInitialUpdate();
    // Lists everybody or the people of the document's selected group. The
    // columns always come from the settings, so a rebuild and a refill show
    // the same columns.
    void FillList(bool bRebuildColumns);
    void SortItems();
    void OnColumnClick(int column);
    void SaveColumnWidths();
    // The count of rows, or while a filter holds, the rows shown of the
    // people of the group.
    void UpdateCountText();
    // Narrows the list to the people showing `typed` (as typed in the filter
    // box) in a column; blank text shows the whole group again.
    void SetFilterText(const QString& typed);
    // Readies the filter for the first keystroke; see UserListModel.
    void PrepareFilter();
    // One search step from the selection: the next (or previous) row whose
    // field `field` holds `text` is selected. 0 when there is none.
    int FindNext(int field, std::string_view text, bool forward);
    int GetSelectedPosition() const;
    int CanSendMail() const;
    int CanOpenUrl() const;
    void DeleteImageList();

    int RowCount() const;
    int SelectedCount() const;
    // The selected people in row order.
    std::vector<PersonId> SelectedPeople() const;
    const UserListModel& model() const { return *m_model; }

    // A double-click or Enter on a person: edit, mail or open the URL, as
    // [list] click says.
    void OnDefaultAction();
    void SendMailToSelected();
    void OpenSelectedUrl();
    // Asks, then deletes every selected person and saves kavel.dat once.
    // Their memo files and shortcuts stay.
    void OnDeleteUser();
    // Opens shortcut `number` (1 to 10) of the first selected person.
    void RunShortcut(int number);
    // The context menu for the first selected person: its shortcuts, and
    // items greyed by the rules.
    std::unique_ptr<QMenu> CreateContextMenu();
    // The picture that follows the pointer: the dragged row, or the grey
    // figure for several people.
    QPixmap DragPixmap() const;
    // Gives every selected person the group `groupCode` (empty: no group)
    // and saves kavel.dat once.
    void MoveSelectedToGroup(const std::string& groupCode);

    bool OnCommand(int command) override;

signals:
    // A command of the list's own keys and mouse for the window to run.
    void commandRequested(int command);
    void statusTextChanged(const std::string& cp932);
    void infoTextChanged(const std::string& cp932);
    void peopleSelected();
    // "/" was typed: the filter box takes the focus.
    void filterRequested();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    // The list moves from person to person: Home and End go to the first
    // and the last row, Left and Right scroll the columns.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Every row is as tall as the first column's picture beside a line of
    // text; the list keeps no height per row.
    void UpdateRowHeight();
    // The focus frame goes round the whole current row, not one cell.
    void PaintRowFocusFrame();
    // Repaints the whole row of `index`, which its focus frame spans.
    void UpdateRowOf(const QModelIndex& index);
    // The sort that the column clicked and the one clicked before ask for.
    UserListModel::RowSort CurrentSort() const;
    // Notes that the rows are in the order of the sort and shows it on the
    // header.
    void KeepSortShown();
    void DescribeFirstSelected();
    const UserRecord* FirstSelectedPerson() const;

    CKavelDoc& m_doc;
    PaneHost& m_host;
    UserListModel* m_model;
    int m_nSortColumn = 0;
    int m_nLastSortColumn = 0;
    bool m_bSortAscending = true;
    // The column and direction the rows are in order of, from the last sort
    // while no row has come, gone or changed since: a sort that breaks its
    // ties by that column can rank the rows by their places.
    struct RowOrder {
        int column;
        bool ascending;
    };
    std::optional<RowOrder> m_rowOrder;
    // The person the information pane describes; none after a refill, so
    // that selecting anybody describes them again.
    std::optional<PersonId> m_shownPerson;
    // Focus made the first row current without selecting it.
    bool m_focusMarkedFirstRow = false;
    bool m_prepareFilterAfterPaint = false;
};

}  // namespace kavel
