#pragma once

// The group tree: the root "全体" (everybody) with one node per group of the
// document, sorted by label. Its selection decides what the list, the caption
// and the information pane show. It also deletes groups, opens a group's
// home page, takes drops of people and steps from group to group for the
// search. Its nodes carry group codes and follow the document's changes.

#include "document/document_observer.h"
#include "views/command_target.h"

#include <QIcon>
#include <QTreeWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QMenu;

namespace kavel {

class CKavelDoc;
struct GroupRecord;

class CLeftView : public QTreeWidget, public CommandTarget, private DocumentObserver {
    Q_OBJECT

public:
    explicit CLeftView(CKavelDoc& doc, QWidget* parent = nullptr);
    ~CLeftView() override;

    void OnInitialUpdate();

    int IsRootSelected() const;
    int IsRootItem(const QTreeWidgetItem* item) const;
    // The selected group, read from the document; none for the root.
    std::optional<GroupRecord> GetSelectedGroup() const;
    void RefreshGroupInfo();
    // Drop target while people are dragged: `globalPoint` in screen pixels.
    int DropHighlightAt(const QPoint& globalPoint);
    // The group code that people dropped at the point get: the group's code,
    // the empty text on the root, none where there is no node.
    std::optional<std::string> EndDropAt(const QPoint& globalPoint);

    void RememberSearchStart();
    int SelectNextGroup();
    int SelectPreviousGroup();
    void RestoreSearchStart();

    void DeleteImageList();

    QTreeWidgetItem* RootItem() const { return m_root; }
    // The names (CP932) of the group nodes in the order shown.
    std::vector<std::string> GroupNamesInDisplayOrder() const;
    // The name of the selected node: its group's, or "全体" for the root.
    std::string SelectedItemName() const;
    // The context menu for the selected node, its items greyed by the rules.
    std::unique_ptr<QMenu> CreateContextMenu();
    bool OnCommand(int command) override;

signals:
    // The selection moved: the document's selected group is already set.
    void groupSelected();
    void captionChanged(const std::string& cp932);
    void infoTextChanged(const std::string& cp932);
    // A context-menu command that this pane does not handle.
    void commandRequested(int command);
    // People dragged from the list were dropped on a node: the group's
    // code, or the empty text on the root.
    void peopleDropped(const std::string& groupCode);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void DocumentChanged(const ChangeNotice& notice) override;
    void BuildTree();
    QTreeWidgetItem* InsertGroupNode(const GroupRecord& group);
    void SetLabel(QTreeWidgetItem* item, const std::string& name);
    void SortGroups();
    void RemoveGroupNodes(std::string_view code);
    void OnDeleteGroup();
    void OpenGroupUrl();
    void ShowContextMenu(const QPoint& globalPoint);
    void SetDropHighlight(QTreeWidgetItem* item);

    CKavelDoc& m_doc;
    QIcon m_rootIcon;
    QIcon m_groupIcon;
    QTreeWidgetItem* m_root = nullptr;
    QTreeWidgetItem* m_dropTarget = nullptr;
    QTreeWidgetItem* m_hSearchStart = nullptr;
};

}  // namespace kavel
