/*
 * Keeps a tree with one root node and one child per document group. Each child holds its group's
 * code and CP932 name as raw bytes in item data roles. The view registers as a document observer
 * when it is built. It rebuilds everything on a reset and patches single nodes on add, update and
 * remove notices. A change of selection sets the document's selected group, then emits the caption
 * and the info text. Right presses open the context menu, double clicks open a group's URL, and
 * drags of people highlight the node under the pointer and report its code on drop. The search
 * helpers step through the children in display order and can return to a remembered node.
 */
#include "views/left_view.h"

#include "document/kavel_doc.h"
#include "platform/cp932.h"
#include "platform/gui/artwork.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/qt_text.h"
#include "storage/shell_ops.h"
#include "views/people_drag.h"
#include "window_rules/info_text.h"
#include "window_rules/list_texts.h"
#include "window_rules/resource_ids.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

namespace kavel {

namespace {

// Each group node stores its code under the first role and its name under the second, both as
// bytes. The root sets neither, so CodeOf and NameOf on the root read an invalid variant and give
// an empty string.
constexpr int kCodeRole = Qt::UserRole;
constexpr int kNameRole = Qt::UserRole + 1;

std::string CodeOf(const QTreeWidgetItem* item)
{
    return item->data(0, kCodeRole).toByteArray().toStdString();
}

std::string NameOf(const QTreeWidgetItem* item)
{
    return item->data(0, kNameRole).toByteArray().toStdString();
}

// Copies exactly size() bytes, so zero bytes inside the text are kept.
QByteArray Bytes(const std::string& text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// Builds a one-column tree with no header and single selection that only takes drops. It joins the
// document's observers here, and the destructor leaves them again.
CLeftView::CLeftView(CKavelDoc& doc, QWidget* parent)
    : QTreeWidget(parent),
      m_doc(doc),
      m_rootIcon(ArtworkIcon("tree-0-root", "tree-1-root-selected")),
      m_groupIcon(ArtworkIcon("tree-3-group", "tree-4-group-selected"))
{
    setHeaderHidden(true);
    setColumnCount(1);
    setIconSize(QSize(20, 20));
    setRootIsDecorated(false);
    setExpandsOnDoubleClick(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    // currentItemChanged also fires with null, for example while clear() empties the tree in
    // BuildTree. The guard skips the refresh then, so the document is not told that the root is
    // selected in the middle of a rebuild.
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        if (current != nullptr)
            RefreshGroupInfo();
    });
    m_doc.AddObserver(*this);
}

CLeftView::~CLeftView()
{
    m_doc.RemoveObserver(*this);
}

void CLeftView::OnInitialUpdate()
{
    BuildTree();
}

// Clears the drop target and search start pointers first, because clear() deletes every item they
// could point to. Groups go in in document order and are sorted afterwards. Selecting the root at
// the end fires currentItemChanged, which refreshes the caption and info text.
void CLeftView::BuildTree()
{
    m_dropTarget = nullptr;
    m_hSearchStart = nullptr;
    clear();
    // The root gets the label "全体" and no code role.
    m_root = new QTreeWidgetItem(this, QStringList(ToQString(cp932::Literal("全体"))));
    m_root->setIcon(0, m_rootIcon);
    for (const GroupRecord& group : m_doc.Groups())
        InsertGroupNode(group);
    m_root->setExpanded(true);
    SortGroups();
    setCurrentItem(m_root);
}

// Appends the node at the end without sorting; callers run SortGroups afterwards to restore label
// order.
QTreeWidgetItem* CLeftView::InsertGroupNode(const GroupRecord& group)
{
    auto* item = new QTreeWidgetItem(m_root);
    item->setIcon(0, m_groupIcon);
    item->setData(0, kCodeRole, Bytes(group.code));
    SetLabel(item, group.name);
    return item;
}

// The name role is what SortGroups and GroupNamesInDisplayOrder read, and the text is what the
// user sees; this method sets both together.
void CLeftView::SetLabel(QTreeWidgetItem* item, const std::string& name)
{
    item->setData(0, kNameRole, Bytes(name));
    item->setText(0, ToQString(name));
    // A long name is cut by the pane's width; the tooltip shows all of it.
    item->setToolTip(0, item->text(0));
}

// Takes every child out, sorts them by GroupLabelLess over their raw names, and puts them back.
// The sort is stable, so groups whose labels compare equal keep their current relative order.
void CLeftView::SortGroups()
{
    QList<QTreeWidgetItem*> children = m_root->takeChildren();
    std::stable_sort(children.begin(), children.end(), [](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        return GroupLabelLess(NameOf(a), NameOf(b));
    });
    m_root->addChildren(children);
}

// Returns 1 or 0, and callers compare the result with 1. Having no current item counts as the root
// being selected.
int CLeftView::IsRootSelected() const
{
    return currentItem() == nullptr || currentItem() == m_root ? 1 : 0;
}

std::vector<std::string> CLeftView::GroupNamesInDisplayOrder() const
{
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(m_root->childCount()));
    for (int i = 0; i < m_root->childCount(); ++i)
        names.push_back(NameOf(m_root->child(i)));
    return names;
}

std::string CLeftView::SelectedItemName() const
{
    return IsRootSelected() == 1 ? cp932::Literal("全体") : NameOf(currentItem());
}

int CLeftView::IsRootItem(const QTreeWidgetItem* item) const
{
    return item != nullptr && item == m_root ? 1 : 0;
}

// Copies the record from the document. A node whose code the document no longer holds gives none,
// just as the root does.
std::optional<GroupRecord> CLeftView::GetSelectedGroup() const
{
    if (IsRootSelected() == 1)
        return std::nullopt;
    const GroupRecord* group = m_doc.FindGroup(CodeOf(currentItem()));
    if (group == nullptr)
        return std::nullopt;
    return *group;
}

// Sets the document's selected group before emitting groupSelected, so receivers already see the
// new selection. The root gets info text for "全体" with an empty memo and URL, and an empty
// caption. A node whose code is missing from the document still selects that code but gets an
// empty caption.
void CLeftView::RefreshGroupInfo()
{
    const std::optional<GroupRecord> group = GetSelectedGroup();
    m_doc.SelectGroup(IsRootSelected() == 1 ? std::nullopt : std::optional<std::string>(CodeOf(currentItem())));
    emit groupSelected();
    emit captionChanged(group ? group->name : std::string());
    emit infoTextChanged(group ? GroupInfoText(group->name, m_doc.LookUpGroupMemo(group->code),
                                               m_doc.LookUpGroupUrl(group->code))
                               : GroupInfoText(cp932::Literal("全体"), "", ""));
}

// Notices whose group the document cannot find are ignored, and so are other kinds. GroupAdded
// inserts and sorts, then selects the root. GroupUpdated relabels every node with that code in
// place, with no new sort.
void CLeftView::DocumentChanged(const ChangeNotice& notice)
{
    switch (notice.kind) {
    case DocumentChange::GroupsReset:
        BuildTree();
        break;
    case DocumentChange::GroupAdded:
        if (const GroupRecord* group = m_doc.FindGroup(notice.groupCode)) {
            InsertGroupNode(*group);
            SortGroups();
            setCurrentItem(m_root);
        }
        break;
    case DocumentChange::GroupUpdated:
        if (const GroupRecord* group = m_doc.FindGroup(notice.groupCode))
            for (int i = 0; i < m_root->childCount(); ++i)
                if (CodeOf(m_root->child(i)) == notice.groupCode)
                    SetLabel(m_root->child(i), group->name);
        break;
    case DocumentChange::GroupRemoved:
        RemoveGroupNodes(notice.groupCode);
        break;
    default:
        break;
    }
}

void CLeftView::RemoveGroupNodes(std::string_view code)
{
    // Another group may carry the same code in a hand-edited file: a node
    // goes only when the document holds no group of its code any more.
    if (m_doc.FindGroup(code) != nullptr)
        return;
    // Walks backwards so that deleting a child does not shift the indices still to be visited.
    // Pointers to the node are cleared before it is deleted, so they never dangle.
    for (int i = m_root->childCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* item = m_root->child(i);
        if (CodeOf(item) != code)
            continue;
        if (m_dropTarget == item)
            m_dropTarget = nullptr;
        if (m_hSearchStart == item)
            m_hSearchStart = nullptr;
        delete item;
    }
}

// Only one node is highlighted at a time: the old one gets its default brush back before the new
// one is painted with the palette's highlight brush.
void CLeftView::SetDropHighlight(QTreeWidgetItem* item)
{
    if (m_dropTarget != nullptr)
        m_dropTarget->setBackground(0, QBrush());
    m_dropTarget = item;
    if (item != nullptr)
        item->setBackground(0, palette().brush(QPalette::Highlight));
}

// Maps the screen point into viewport coordinates. Returns 1 over any node, the root included, so
// drops on the root are accepted.
int CLeftView::DropHighlightAt(const QPoint& globalPoint)
{
    QTreeWidgetItem* item = itemAt(viewport()->mapFromGlobal(globalPoint));
    SetDropHighlight(item);
    return item != nullptr ? 1 : 0;
}

// The highlight is cleared first, even when the point lies over no node.
std::optional<std::string> CLeftView::EndDropAt(const QPoint& globalPoint)
{
    SetDropHighlight(nullptr);
    const QTreeWidgetItem* item = itemAt(viewport()->mapFromGlobal(globalPoint));
    if (item == nullptr)
        return std::nullopt;
    // The root gives an empty string, which callers can tell apart from none (no node under the
    // point).
    return IsRootItem(item) == 1 ? std::string() : CodeOf(item);
}

void CLeftView::RememberSearchStart()
{
    m_hSearchStart = currentItem();
}

// From the root this goes to the first child. From the last child, child(count) is null, so with 3
// groups and index 2 selected it returns 0 and the selection stays. With no current item it also
// returns 0.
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

// From the first child this goes back to the root. It returns 0 only at the root or with no
// current item.
int CLeftView::SelectPreviousGroup()
{
    QTreeWidgetItem* selected = currentItem();
    if (selected == nullptr || selected == m_root)
        return 0;
    const int index = m_root->indexOfChild(selected);
    setCurrentItem(index == 0 ? m_root : m_root->child(index - 1));
    return 1;
}

// Shows the "no match" warning every time, whether or not a start node was remembered.
void CLeftView::RestoreSearchStart()
{
    if (m_hSearchStart != nullptr)
        setCurrentItem(m_hSearchStart);
    ShowMessage(this, "一致するデータはありませんでした", "検索完了", MessageButtons::Ok, MessageIcon::Warning);
}

// Only the view's own icons are emptied. Existing nodes keep the copies given to setIcon, and
// nodes made later get empty icons.
void CLeftView::DeleteImageList()
{
    m_rootIcon = QIcon();
    m_groupIcon = QIcon();
}

bool CLeftView::OnCommand(int command)
{
    // Returns true, so the command counts as handled even when nothing is deleted because the root
    // is selected or the user says no.
    if (command == id::kDeleteGroup || command == id::kDeleteKey) {
        OnDeleteGroup();
        return true;
    }
    return false;
}

void CLeftView::OnDeleteGroup()
{
    if (IsRootSelected() == 1)
        return;
    // The answer defaults to No.
    if (ShowMessage(this, "選択されているグループを削除します。よろしいですか？", "グループの削除",
                    MessageButtons::YesNo, MessageIcon::Question, MessageAnswer::No)
        != MessageAnswer::Yes)
        return;
    // The node is not removed here. RemoveGroupNodes drops it when a GroupRemoved notice arrives.
    m_doc.DeleteGroup(CodeOf(currentItem()));
}

void CLeftView::OpenGroupUrl()
{
    if (const std::optional<GroupRecord> group = GetSelectedGroup())
        OpenUrl(group->url);
}

void CLeftView::mousePressEvent(QMouseEvent* event)
{
    // Only a right press is handled here. On empty space it does nothing and is not passed on to
    // the base class.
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
    // Each action carries its command number as data. Edit and delete are disabled while the root
    // is selected.
    auto menu = std::make_unique<QMenu>("ツリービュー", this);
    const bool root = IsRootSelected() == 1;
    const auto add = [&](int command, const QString& text, bool ruleAllows) {
        QAction* action = menu->addAction(text);
        action->setData(command);
        action->setEnabled(ruleAllows);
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
    // The menu opens 5 pixels right of and below the pointer. The chosen command is emitted rather
    // than run here, even delete, which OnCommand also handles.
    if (QAction* chosen = menu->exec(globalPoint + QPoint(5, 5)))
        emit commandRequested(chosen->data().toInt());
}

void CLeftView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    // A double click on a group node opens its URL and skips the base handling. On the root or on
    // empty space the base class handles it, for example to expand or collapse the root.
    if (item != nullptr && item != m_root) {
        setCurrentItem(item);
        OpenGroupUrl();
        return;
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}

void CLeftView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!event->mimeData()->hasFormat(kPeopleDragFormat)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void CLeftView::dragMoveEvent(QDragMoveEvent* event)
{
    // Accepts only over a node, so the cursor shows no-drop over empty space.
    if (event->mimeData()->hasFormat(kPeopleDragFormat)
        && DropHighlightAt(viewport()->mapToGlobal(event->position().toPoint())) == 1)
        event->acceptProposedAction();
    else
        event->ignore();
}

void CLeftView::dragLeaveEvent(QDragLeaveEvent* event)
{
    SetDropHighlight(nullptr);
    event->accept();
}

void CLeftView::dropEvent(QDropEvent* event)
{
    if (!event->mimeData()->hasFormat(kPeopleDragFormat)) {
        event->ignore();
        return;
    }
    // A drop over empty space is ignored. A drop on the root emits an empty code.
    const std::optional<std::string> groupCode = EndDropAt(viewport()->mapToGlobal(event->position().toPoint()));
    if (!groupCode) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit peopleDropped(*groupCode);
}

}  // namespace kavel
