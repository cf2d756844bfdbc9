#pragma once

// The group tree: the root "全体" (everybody) with one node per group of
// [tree], sorted by label. Its selection decides what the list, the caption
// and the information pane show. It also deletes groups, opens a group's
// home page, takes drops of people and steps from group to group for the
// search.

#include "views/command_target.h"

#include <QIcon>
#include <QPointer>
#include <QTreeWidget>

#include <memory>

class QMenu;

namespace kavel {

class CKavelDoc;
class CMainFrame;
struct GroupRecord;

class CLeftView : public QTreeWidget, public CommandTarget {
    Q_OBJECT

public:
    CLeftView(CMainFrame& frame, CKavelDoc& doc, QWidget* parent = nullptr);

    void OnInitialUpdate();

    int IsRootSelected() const;
    int IsRootItem(const QTreeWidgetItem* item) const;
    // The selected group's record; null for the root.
    GroupRecord* GetSelectedGroup() const;
    void RefreshGroupInfo();
    // Adds the document's m_groupBuffer as a new group and selects the root.
    void AddGroupNode();
    void RenameSelectedNode(const QString& label);
    // Drop target while people are dragged: `globalPoint` in screen pixels.
    int DropHighlightAt(const QPoint& globalPoint);
    QTreeWidgetItem* EndDropAt(const QPoint& globalPoint);

    void RememberSearchStart();
    int SelectNextGroup();
    int SelectPreviousGroup();
    void RestoreSearchStart();

    void DeleteImageList();
    // Drops every group node before the document frees its groups.
    void ReleaseGroups();

    QTreeWidgetItem* RootItem() const { return m_root; }
    // The context menu for the selected node, its items greyed by the rules.
    std::unique_ptr<QMenu> CreateContextMenu();
    bool OnCommand(int command) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void BuildTree();
    QTreeWidgetItem* InsertGroupNode(GroupRecord* group);
    void SortGroups();
    void OnDeleteGroup();
    void OpenGroupUrl();
    void ShowContextMenu(const QPoint& globalPoint);
    void SetDropHighlight(QTreeWidgetItem* item);

    CMainFrame& m_frame;
    CKavelDoc& m_doc;
    QIcon m_rootIcon;
    QIcon m_groupIcon;
    QTreeWidgetItem* m_root = nullptr;
    QTreeWidgetItem* m_dropTarget = nullptr;
    QTreeWidgetItem* m_hSearchStart = nullptr;
};

}  // namespace kavel
