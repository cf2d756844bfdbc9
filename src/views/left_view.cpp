#include "views/left_view.h"

#include "app/main_frame.h"
#include "document/kavel_doc.h"
#include "document/user_file.h"
#include "platform/cp932.h"
#include "platform/gui/qt_text.h"
#include "platform/file_error.h"
#include "platform/gui/dialogs.h"
#include "storage/shell_ops.h"
#include "viewmodel/command_rules.h"
#include "viewmodel/info_text.h"
#include "viewmodel/list_texts.h"
#include "viewmodel/resource_ids.h"
#include "views/low_view.h"
#include "views/right_view.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

namespace kavel {

namespace {

constexpr int kGroupRole = Qt::UserRole;

QIcon NodeIcon(const char* normal, const char* selected)
{
    QIcon icon(normal);
    icon.addFile(selected, QSize(), QIcon::Selected);
    return icon;
}

GroupRecord* GroupOf(const QTreeWidgetItem* item)
{
    return item == nullptr ? nullptr : static_cast<GroupRecord*>(item->data(0, kGroupRole).value<void*>());
}

}  // namespace

CLeftView::CLeftView(CMainFrame& frame, CKavelDoc& doc, QWidget* parent)
    : QTreeWidget(parent),
      m_frame(frame),
      m_doc(doc),
      m_rootIcon(NodeIcon(":/kavel/icons/tree-0-root.svg", ":/kavel/icons/tree-1-root-selected.svg")),
      m_groupIcon(NodeIcon(":/kavel/icons/tree-3-group.svg", ":/kavel/icons/tree-4-group-selected.svg"))
{
    setHeaderHidden(true);
    setColumnCount(1);
    setIconSize(QSize(20, 20));
    setRootIsDecorated(false);
    setExpandsOnDoubleClick(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        if (current != nullptr)
            RefreshGroupInfo();
    });
}

void CLeftView::OnInitialUpdate()
{
    m_frame.RunFirstRunSetup();
    m_doc.m_pTreeView = this;
    BuildTree();
}

void CLeftView::BuildTree()
{
    clear();
    m_root = new QTreeWidgetItem(this, QStringList(ToQString(cp932::Literal("全体"))));
    m_root->setIcon(0, m_rootIcon);
    m_root->setData(0, kGroupRole, QVariant::fromValue<void*>(nullptr));
    for (GroupRecord& group : ReadTreeGroups()) {
        m_doc.m_groups.push_back(std::make_unique<GroupRecord>(std::move(group)));
        InsertGroupNode(m_doc.m_groups.back().get());
    }
    m_root->setExpanded(true);
    SortGroups();
    setCurrentItem(m_root);
}

QTreeWidgetItem* CLeftView::InsertGroupNode(GroupRecord* group)
{
    auto* item = new QTreeWidgetItem(m_root, QStringList(ToQString(group->name)));
    item->setToolTip(0, item->text(0));
    item->setIcon(0, m_groupIcon);
    item->setData(0, kGroupRole, QVariant::fromValue<void*>(group));
    return item;
}

void CLeftView::SortGroups()
{
    QList<QTreeWidgetItem*> children = m_root->takeChildren();
    std::stable_sort(children.begin(), children.end(), [](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        return GroupLabelLess(GroupOf(a)->name, GroupOf(b)->name);
    });
    m_root->addChildren(children);
}

int CLeftView::IsRootSelected() const
{
    return currentItem() == nullptr || currentItem() == m_root ? 1 : 0;
}

int CLeftView::IsRootItem(const QTreeWidgetItem* item) const
{
    return item != nullptr && item == m_root ? 1 : 0;
}

GroupRecord* CLeftView::GetSelectedGroup() const
{
    return GroupOf(currentItem());
}

void CLeftView::RefreshGroupInfo()
{
    QTreeWidgetItem* selected = currentItem();
    m_doc.m_hSelectedGroup = selected;
    // The refill also makes the list forget the person it described last,
    // so the group text below never hides a later selection.
    if (CRightView* list = m_frame.GetListView()) {
        list->SaveColumnWidths();
        list->FillList(false);
    }
    const GroupRecord* group = GroupOf(selected);
    m_frame.SetTitleText(group == nullptr ? std::string() : group->name);
    CLowView* info = m_frame.GetInfoView();
    if (info == nullptr)
        return;
    info->SetText(group == nullptr ? GroupInfoText(cp932::Literal("全体"), "", "")
                                   : GroupInfoText(group->name, m_doc.LookUpGroupMemo(group->code),
                                                   m_doc.LookUpGroupUrl(group->code)));
}

void CLeftView::AddGroupNode()
{
    m_doc.m_groups.push_back(std::make_unique<GroupRecord>(m_doc.m_groupBuffer));
    InsertGroupNode(m_doc.m_groups.back().get());
    SortGroups();
    setCurrentItem(m_root);
}

void CLeftView::RenameSelectedNode(const QString& label)
{
    if (QTreeWidgetItem* selected = currentItem()) {
        selected->setText(0, label);
        selected->setToolTip(0, label);
    }
}

void CLeftView::SetDropHighlight(QTreeWidgetItem* item)
{
    if (m_dropTarget != nullptr)
        m_dropTarget->setBackground(0, QBrush());
    m_dropTarget = item;
    if (item != nullptr)
        item->setBackground(0, palette().brush(QPalette::Highlight));
}

int CLeftView::DropHighlightAt(const QPoint& globalPoint)
{
    QTreeWidgetItem* item = itemAt(viewport()->mapFromGlobal(globalPoint));
    SetDropHighlight(item);
    return item != nullptr ? 1 : 0;
}

QTreeWidgetItem* CLeftView::EndDropAt(const QPoint& globalPoint)
{
    SetDropHighlight(nullptr);
    return itemAt(viewport()->mapFromGlobal(globalPoint));
}

void CLeftView::RememberSearchStart()
{
    m_hSearchStart = currentItem();
}

int CLeftView::SelectNextGroup()
{
    QTreeWidgetItem* selected = currentItem();
    QTreeWidgetItem* next = nullptr;
    if (selected == m_root)
        next = m_root->childCount() > 0 ? m_root->child(0) : nullptr;
    else if (selected != nullptr)
        next = m_root->child(m_root->indexOfChild(selected) + 1);
    if (next == nullptr)
        return 0;
    setCurrentItem(next);
    return 1;
}

int CLeftView::SelectPreviousGroup()
{
    QTreeWidgetItem* selected = currentItem();
    if (selected == nullptr || selected == m_root)
        return 0;
    const int index = m_root->indexOfChild(selected);
    setCurrentItem(index == 0 ? m_root : m_root->child(index - 1));
    return 1;
}

void CLeftView::RestoreSearchStart()
{
    if (m_hSearchStart != nullptr)
        setCurrentItem(m_hSearchStart);
    ShowMessage(this, "一致するデータはありませんでした", "検索完了", MessageButtons::Ok, MessageIcon::Warning);
}

void CLeftView::DeleteImageList()
{
    m_rootIcon = QIcon();
    m_groupIcon = QIcon();
}

void CLeftView::ReleaseGroups()
{
    m_dropTarget = nullptr;
    m_hSearchStart = nullptr;
    if (m_root == nullptr)
        return;
    const QSignalBlocker quiet(this);
    qDeleteAll(m_root->takeChildren());
    m_doc.m_hSelectedGroup = m_root;
}

bool CLeftView::OnCommand(int command)
{
    if (command == id::kDeleteGroup || command == id::kDeleteKey) {
        OnDeleteGroup();
        return true;
    }
    return false;
}

void CLeftView::OnDeleteGroup()
{
    QTreeWidgetItem* selected = currentItem();
    GroupRecord* group = GroupOf(selected);
    if (group == nullptr)
        return;
    if (ShowMessage(this, "選択されているグループを削除します。よろしいですか？", "グループの削除",
                    MessageButtons::YesNo, MessageIcon::Question, MessageAnswer::No)
        != MessageAnswer::Yes)
        return;
    try {
        m_doc.DeleteGroup(group);
    } catch (const FileError& error) {
        m_frame.ShowFileError(error);
        return;
    }
    if (m_dropTarget == selected)
        m_dropTarget = nullptr;
    if (m_hSearchStart == selected)
        m_hSearchStart = nullptr;
    delete selected;
}

void CLeftView::OpenGroupUrl()
{
    if (const GroupRecord* group = GetSelectedGroup())
        OpenUrl(group->url);
}

void CLeftView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton) {
        QTreeWidget::mousePressEvent(event);
        return;
    }
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    if (item == nullptr)
        return;
    setCurrentItem(item);
    ShowContextMenu(event->globalPosition().toPoint());
}

void CLeftView::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu comes with the right button press; the keyboard has none.
    event->accept();
}

std::unique_ptr<QMenu> CLeftView::CreateContextMenu()
{
    auto menu = std::make_unique<QMenu>("ツリービュー", this);
    const bool root = IsRootSelected() == 1;
    const auto add = [&](int command, const QString& text, bool ruleAllows) {
        QAction* action = menu->addAction(text);
        action->setData(command);
        action->setEnabled(ruleAllows && IsCommandOffered(command));
    };
    add(id::kTreeSearch, "検索(&F)...", true);
    menu->addSeparator();
    add(id::kAddGroup, "グループの追加(&A)...", true);
    add(id::kEditGroup, "グループ編集(&E)...", !root);
    add(id::kDeleteGroup, "グループの削除(&D)", !root);
    return menu;
}

void CLeftView::ShowContextMenu(const QPoint& globalPoint)
{
    const std::unique_ptr<QMenu> menu = CreateContextMenu();
    if (QAction* chosen = menu->exec(globalPoint + QPoint(5, 5)))
        if (!OnCommand(chosen->data().toInt()))
            m_frame.OnCommand(chosen->data().toInt());
}

void CLeftView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    if (item != nullptr && item != m_root) {
        setCurrentItem(item);
        OpenGroupUrl();
        return;
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}

}  // namespace kavel
