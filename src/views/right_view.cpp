/*
 * Shows the selected group's people as a table over UserListModel. It supports row selection,
 * sorting by header clicks, quick filtering, search, dragging people to the tree, and a context
 * menu whose commands it emits. It keeps the sort column, the last clicked column, the direction,
 * and a remembered row order. That order is dropped on any model reset, insert, remove, layout
 * change or data change, and CurrentSort reads it to choose how ties break. Selection changes
 * describe the first selected person unless that person is already shown. FillList rebuilds the
 * columns and rows, then arranges for filter preparation after the next paint.
 */
#include "views/right_view.h"

#include "document/field_titles.h"
#include "document/kavel_doc.h"
#include "document/user_file.h"
#include "platform/cp932.h"
#include "platform/gui/artwork.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/qt_text.h"
#include "platform/gui/ui_guards.h"
#include "storage/program_files.h"
#include "storage/shell_ops.h"
#include "views/pane_host.h"
#include "views/people_drag.h"
#include "views/user_list_model.h"
#include "window_rules/info_text.h"
#include "window_rules/list_menu.h"
#include "window_rules/list_texts.h"
#include "window_rules/option_settings.h"
#include "window_rules/resource_ids.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMimeData>
#include <QTimer>
#include <QHeaderView>
#include <QMenu>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace kavel {

namespace {

// Paints a cell without the focus frame: the list draws one round the row.
class CellWithoutFocusDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem cell = option;
        // Removes the focus state from each cell; PaintRowFocusFrame draws a single frame across
        // the whole row instead.
        cell.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, cell, index);
    }
};

}  // namespace

CRightView::CRightView(CKavelDoc& doc, PaneHost& host, QWidget* parent)
    : QTableView(parent), m_doc(doc), m_host(host), m_model(new UserListModel(doc, this))
{
    // A table keeps nothing per row but the row's place, where a tree would
    // keep an item for each of a million people.
    setModel(m_model);
    setItemDelegate(new CellWithoutFocusDelegate(this));
    setShowGrid(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(20, 20));
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    UpdateRowHeight();
    QHeaderView* header = horizontalHeader();
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setHighlightSections(false);
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);
    header->setSortIndicatorShown(true);
    header->setSectionsClickable(true);
    connect(header, &QHeaderView::sectionClicked, this, &CRightView::OnColumnClick);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        DescribeFirstSelected();
        emit peopleSelected();
    });
    // A sort or a change of the document moves rows under the selection.
    connect(m_model, &QAbstractItemModel::layoutChanged, this, &CRightView::DescribeFirstSelected);
    // Resetting m_shownPerson makes DescribeFirstSelected send text again even when the same
    // person stays first, so edited data shows.
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this] {
        m_shownPerson.reset();
        DescribeFirstSelected();
    });
    // After rows change, their places no longer reflect the last sort, so CurrentSort must not
    // treat them as sorted.
    const auto forgetRowOrder = [this] { m_rowOrder.reset(); };
    connect(m_model, &QAbstractItemModel::modelReset, this, forgetRowOrder);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, forgetRowOrder);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, forgetRowOrder);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, forgetRowOrder);
    connect(m_model, &QAbstractItemModel::dataChanged, this, forgetRowOrder);
    // Only inserts and removes update the count here; FillList and filter changes call
    // UpdateCountText themselves.
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &CRightView::UpdateCountText);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &CRightView::UpdateCountText);
}

void CRightView::OnInitialUpdate()
{
    FillList(true);
}

void CRightView::FillList([[maybe_unused]] bool bRebuildColumns)
{
    // The paint lock and the wait cursor last for the whole fill. The progress bar sits in status
    // pane 0, is at most 100 pixels wide, and moves to 10, 40 and 100.
    PaintLock lock(this);
    WaitCursor wait;
    const std::unique_ptr<ProgressReport> progress = m_host.StartProgress(0, "", 100);
    progress->SetPos(10);

    const std::optional<std::string>& groupCode = m_doc.SelectedGroupCode();
    // Which columns are read depends on whether a group is selected. If none are configured, a
    // single column titled 名前 with width 100 is used.
    std::vector<ListColumn> columns = ReadListColumns(groupCode.has_value());
    if (columns.empty())
        columns.push_back({1, cp932::Literal("名前"), 100});
    progress->SetPos(40);
    // Fresh rows are in file order, whatever order the old ones were in.
    m_rowOrder.reset();
    // Set before Fill, so the fill's own sort already uses the reading setting.
    m_model->SetNameSortsByReading(ReadNameSortsByReading());
    m_model->Fill(groupCode, columns, CurrentSort());
    // The next paintEvent will queue PrepareFilter once.
    m_prepareFilterAfterPaint = true;
    // Records the fill's order as the known row order, replacing the one just reset, and shows the
    // sort indicator.
    KeepSortShown();
    // Widths are applied by column position, in the order the columns were read.
    for (std::size_t c = 0; c < columns.size(); ++c)
        horizontalHeader()->resizeSection(static_cast<int>(c), columns[c].width);
    m_shownPerson.reset();
    UpdateCountText();
    progress->SetPos(100);
    emit peopleSelected();
}

// Returns the sort column, the tie column and the direction. For example, clicking column 2 and
// then column 3: m_nLastSortColumn is still 2 and m_rowOrder says column 2 ascending, so ties use
// column 3 itself and the rows keep their column-2 order. If rows changed in between, m_rowOrder
// is gone and the result is {3, 2, ascending}.
UserListModel::RowSort CRightView::CurrentSort() const
{
    // Rows already in order of the tie column rank by their places, as the
    // sort column's own ties do.
    const bool tiesByPlace = m_nLastSortColumn == m_nSortColumn
                          || (m_rowOrder && m_rowOrder->column == m_nLastSortColumn
                              && m_rowOrder->ascending == m_bSortAscending);
    return {m_nSortColumn, tiesByPlace ? m_nSortColumn : m_nLastSortColumn, m_bSortAscending};
}

void CRightView::KeepSortShown()
{
    m_rowOrder = RowOrder{m_nSortColumn, m_bSortAscending};
    horizontalHeader()->setSortIndicator(m_nSortColumn, m_bSortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void CRightView::SortItems()
{
    m_model->Sort(CurrentSort());
    KeepSortShown();
}

// The click is compared with the last clicked column, not the sort column. Clicking it again flips
// the direction; a new column starts ascending. m_nLastSortColumn is updated only after the sort,
// so CurrentSort still sees the previous column.
void CRightView::OnColumnClick(int column)
{
    if (column == m_nLastSortColumn) {
        m_bSortAscending = !m_bSortAscending;
    } else {
        m_bSortAscending = true;
        m_nSortColumn = column;
    }
    {
        WaitCursor wait;
        SortItems();
    }
    m_nLastSortColumn = column;
}

// Pairs each model column's title with its current header width in pixels. The call is qualified
// so it reaches the free function, not this member.
void CRightView::SaveColumnWidths()
{
    const auto& columns = m_model->columns();
    std::vector<ColumnWidth> widths;
    for (std::size_t c = 0; c < columns.size(); ++c)
        widths.push_back({columns[c].title, horizontalHeader()->sectionSize(static_cast<int>(c))});
    kavel::SaveColumnWidths(widths);
}

// A filtered list reports both the rows shown and the group's total row count.
void CRightView::UpdateCountText()
{
    const auto rows = static_cast<std::size_t>(m_model->rowCount());
    emit statusTextChanged(m_model->IsFiltered()
                               ? FilteredCountText(rows, static_cast<std::size_t>(m_model->GroupRowCount()))
                               : CountText(rows));
}

void CRightView::PrepareFilter()
{
    m_model->PrepareFilter();
}

// The typed text goes over as UTF-8. The rows are sorted again only when the model says the filter
// left them out of order.
void CRightView::SetFilterText(const QString& typed)
{
    m_model->SetFilter(QuickFilter::FromTyped(typed.toStdString()));
    if (m_model->NeedsSort()) {
        WaitCursor wait;
        SortItems();
    }
    UpdateCountText();
    emit peopleSelected();
}

int CRightView::FindNext(int field, std::string_view text, bool forward)
{
    const int rows = m_model->rowCount();
    // Positions are 1-based: 0 means nothing is selected. Forward, the search deselects the first
    // selected row and scans from the row below; with nothing selected it starts at row 0.
    // Backward, it starts two rows above the position; at position 1 it returns 0 without changes,
    // and with nothing selected it starts at the last row. Example: position 5 is row 4, so
    // forward scans from row 5 and backward from row 3. Other selected rows stay selected.
    const int selected = GetSelectedPosition();
    int row = 0;
    if (forward) {
        if (selected > 0) {
            selectionModel()->select(m_model->index(selected - 1, 0),
                                     QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
            row = selected;
        }
    } else {
        if (selected == 1)
            return 0;
        if (selected == 0) {
            row = rows - 1;
        } else {
            selectionModel()->select(m_model->index(selected - 1, 0),
                                     QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
            row = selected - 2;
        }
    }
    // The reading is found by sound: by the suggestion too, folded, and by
    // romaji.
    const std::optional<QuickFilter> sound =
        field == kReadingField ? std::optional(QuickFilter::FromText(text)) : std::nullopt;
    // The first match is added to the selection, made current and scrolled to, and the method
    // returns 1. If nothing matches it returns 0, and the row deselected above stays deselected.
    for (; row >= 0 && row < rows; row += forward ? 1 : -1) {
        if (sound ? m_model->SoundMatches(row, *sound) : MatchesSearch(*m_model->person(row), field, text)) {
            const QModelIndex index = m_model->index(row, 0);
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            scrollTo(index);
            return 1;
        }
    }
    return 0;
}

int CRightView::GetSelectedPosition() const
{
    int first = -1;
    // Takes the smallest row number from the selection instead of the first entry of selectedRows,
    // because that list is not taken to be in row order.
    for (const QModelIndex& index : selectionModel()->selectedRows())
        if (first < 0 || index.row() < first)
            first = index.row();
    return first + 1;
}

std::vector<PersonId> CRightView::SelectedPeople() const
{
    QModelIndexList rows = selectionModel()->selectedRows();
    // Sorted by row, so the ids come out in display order.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    std::vector<PersonId> people;
    people.reserve(static_cast<std::size_t>(rows.size()));
    for (const QModelIndex& index : rows)
        people.push_back(m_model->personId(index.row()));
    return people;
}

const UserRecord* CRightView::FirstSelectedPerson() const
{
    const int position = GetSelectedPosition();
    return position == 0 ? nullptr : m_model->person(position - 1);
}

int CRightView::CanSendMail() const
{
    const UserRecord* person = FirstSelectedPerson();
    // Returns 1 only when the first selected person's address passes IsMailAddress, not just when
    // it is non-empty.
    return person != nullptr && IsMailAddress(person->mail()) ? 1 : 0;
}

int CRightView::CanOpenUrl() const
{
    const UserRecord* person = FirstSelectedPerson();
    return person != nullptr && IsWebAddress(person->url()) ? 1 : 0;
}

int CRightView::RowCount() const
{
    return m_model->rowCount();
}

int CRightView::SelectedCount() const
{
    return static_cast<int>(selectionModel()->selectedRows().size());
}

void CRightView::DeleteImageList()
{
    // An empty icon size lets the rows shrink, so the height is measured again.
    setIconSize(QSize());
    UpdateRowHeight();
}

// The style measures one item with a Japanese sample character and an icon of the current size.
// The result becomes the default height of every row in Fixed mode. The minimum section size is
// set to 0 so a small result is not raised.
void CRightView::UpdateRowHeight()
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
    option.text = QStringLiteral("あ");
    option.decorationSize = iconSize();
    const int height = style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height();
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(height);
}

void CRightView::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    // A font or style change alters the measured height.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        UpdateRowHeight();
}

QModelIndex CRightView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    switch (action) {
    // Left and Right scroll the table sideways by one step and keep the current cell, because
    // selection works on whole rows.
    case MoveLeft:
    case MoveRight:
        horizontalScrollBar()->triggerAction(action == MoveLeft ? QAbstractSlider::SliderSingleStepSub
                                                                : QAbstractSlider::SliderSingleStepAdd);
        return currentIndex();
    case MoveHome:
    case MoveEnd: {
        const int rows = m_model->rowCount();
        // An empty model gives an invalid index. Otherwise Home and End keep the current column,
        // or column 0 when there is none.
        if (rows == 0)
            return {};
        return m_model->index(action == MoveHome ? 0 : rows - 1, std::max(currentIndex().column(), 0));
    }
    case MovePageUp: {
        // A page up from the top of the current row, as a page down goes.
        const QModelIndex current = currentIndex();
        if (!current.isValid())
            break;
        // Looks one viewport height above the top of the current row. With rows 20 pixels high and
        // a 200-pixel viewport, row 30 goes to row 20. When rowAt finds no row there it returns
        // -1, which is clamped to row 0.
        const int row = rowAt(rowViewportPosition(current.row()) - viewport()->height());
        return m_model->index(std::max(row, 0), current.column());
    }
    default:
        break;
    }
    return QTableView::moveCursor(action, modifiers);
}

void CRightView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    // Painted after the cells so the frame lies on top of them.
    PaintRowFocusFrame();
    // Once the rows show, the filter's texts are folded in the background.
    if (m_prepareFilterAfterPaint) {
        // Cleared before queuing so each fill prepares the filter only once. The queued call runs
        // after this paint has finished.
        m_prepareFilterAfterPaint = false;
        QMetaObject::invokeMethod(this, &CRightView::PrepareFilter, Qt::QueuedConnection);
    }
}

void CRightView::PaintRowFocusFrame()
{
    const QModelIndex current = currentIndex();
    // Draws nothing when the list has no focus or no current row.
    if (!hasFocus() || !current.isValid())
        return;
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.state |= QStyle::State_KeyboardFocusChange;
    // The background is the highlight colour when the current row is selected, so the style can
    // draw the frame to stand out from it.
    frame.backgroundColor = palette().color(isEnabled() ? QPalette::Normal : QPalette::Disabled,
                                            selectionModel()->isSelected(current) ? QPalette::Highlight
                                                                                  : QPalette::Window);
    const QHeaderView* header = horizontalHeader();
    // The frame spans the full header length, moved left by the horizontal scroll offset, so it
    // covers columns scrolled out of view.
    frame.rect = QRect(-header->offset(), rowViewportPosition(current.row()), header->length(),
                       rowHeight(current.row()));
    QPainter painter(viewport());
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
}

void CRightView::OnDefaultAction()
{
    if (GetSelectedPosition() == 0)
        return;
    // [list] click in the settings file picks the action: 1 sends mail, 2 opens the URL, and any
    // other value or a missing key opens the editor.
    switch (ProfileReadInt(kSettingsFile, "list", "click", 0)) {
    case 1:
        SendMailToSelected();
        break;
    case 2:
        OpenSelectedUrl();
        break;
    default:
        m_host.EditSelectedPerson();
        break;
    }
}

void CRightView::SendMailToSelected()
{
    const UserRecord* person = FirstSelectedPerson();
    // Only an empty address is skipped here; CanSendMail's IsMailAddress check is not repeated.
    if (person != nullptr && !person->mail().empty())
        SendMail(std::string(person->mail()), std::string(person->name()));
}

void CRightView::OpenSelectedUrl()
{
    const UserRecord* person = FirstSelectedPerson();
    if (person == nullptr)
        return;
    if (person->url().empty()) {
        ShowMessage(this, "URLを入力してください。", "確認", MessageButtons::Ok, MessageIcon::Error);
        return;
    }
    OpenUrl(std::string(person->url()));
}

void CRightView::OnDeleteUser()
{
    const std::vector<PersonId> selected = SelectedPeople();
    if (selected.empty())
        return;
    // The answer defaults to No. Every selected person is deleted through the document under a
    // paint lock, and the count is refreshed afterwards.
    if (ShowMessage(this, "選択されているユーザーを削除します。よろしいですか？", "ユーザの削除",
                    MessageButtons::YesNo, MessageIcon::Question, MessageAnswer::No)
        != MessageAnswer::Yes)
        return;
    {
        PaintLock lock(this);
        m_doc.DeleteUsers(selected);
    }
    UpdateCountText();
}

void CRightView::RunShortcut(int number)
{
    const UserRecord* person = FirstSelectedPerson();
    if (person == nullptr)
        return;
    const std::vector<Shortcut> shortcuts = m_doc.Shortcuts(person->code());
    // number is 1-based into the first selected person's shortcuts; numbers out of range are
    // ignored.
    if (number >= 1 && static_cast<std::size_t>(number) <= shortcuts.size())
        OpenTarget(shortcuts[static_cast<std::size_t>(number - 1)].path);
}

std::unique_ptr<QMenu> CRightView::CreateContextMenu()
{
    const UserRecord* person = FirstSelectedPerson();
    const ListMenuState state{.selected = person != nullptr,
                              .canSendMail = CanSendMail() == 1,
                              .canOpenUrl = CanOpenUrl() == 1};
    auto menu = std::make_unique<QMenu>("リストビュー", this);
    // Shortcut entries are listed only when someone is selected. Entries with command 0 become
    // separators.
    for (const MenuEntry& entry :
         ListMenuEntries(state, person == nullptr ? std::vector<Shortcut>() : m_doc.Shortcuts(person->code()))) {
        if (entry.command == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(ToQString(entry.text));
        action->setData(entry.command);
        action->setEnabled(entry.enabled);
    }
    return menu;
}

namespace {

// Ends a drag without a drop when a context menu is asked for meanwhile.
class DragCanceller : public QObject {
public:
    // Installed once the drag runs, so that it sees the events before the
    // drag's own filter does.
    DragCanceller()
    {
        // The zero timer runs inside the drag's event loop, so the application-wide filter goes in
        // after the drag's own one. If the canceller is destroyed first, the timer, which is bound
        // to it, never fires.
        QTimer::singleShot(0, this, [this] { qApp->installEventFilter(this); });
    }
    ~DragCanceller() override { qApp->removeEventFilter(this); }
    DragCanceller(const DragCanceller&) = delete;
    DragCanceller& operator=(const DragCanceller&) = delete;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        const bool rightPress = event->type() == QEvent::MouseButtonPress
                             && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
        if (event->type() != QEvent::ContextMenu && !rightPress)
            return false;
        // Ends the drag without a drop and swallows the right press or context-menu event.
        QDrag::cancel();
        return true;
    }
};

}  // namespace

QPixmap CRightView::DragPixmap() const
{
    // With several people selected the drag shows a generic icon. With one, it shows a snapshot of
    // that row's visible part, from x 0 to the lesser of the table width and the viewport width.
    if (SelectedCount() != 1)
        return ArtworkIcon("drag").pixmap(QSize(20, 20));
    const int row = GetSelectedPosition() - 1;
    QRect area = visualRect(m_model->index(row, 0));
    area.setLeft(0);
    area.setRight(std::min(horizontalHeader()->length(), viewport()->width()) - 1);
    return viewport()->grab(area);
}

void CRightView::startDrag(Qt::DropActions /*supportedActions*/)
{
    if (SelectedCount() == 0)
        return;
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    // The payload is empty: only the format matters, since the tree acts on the list's current
    // selection.
    data->setData(kPeopleDragFormat, QByteArray());
    drag->setMimeData(data);
    drag->setPixmap(DragPixmap());
    drag->setHotSpot(QPoint(0, 0));
    drag->setDragCursor(ArtworkIcon("no-drop").pixmap(QSize(32, 32)), Qt::IgnoreAction);
    // Lives on the stack for as long as exec blocks, which is the whole drag.
    const DragCanceller canceller;
    drag->exec(Qt::MoveAction);
}

void CRightView::MoveSelectedToGroup(const std::string& groupCode)
{
    const std::vector<PersonId> selected = SelectedPeople();
    if (selected.empty())
        return;
    {
        // Nothing happens when no one is selected; otherwise the people move through the document
        // under a paint lock.
        PaintLock lock(this);
        m_doc.MoveUsersToGroup(selected, groupCode);
    }
}

void CRightView::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    // Only the mouse brings up this menu; a request from the keyboard has
    // no point to show it at.
    if (event->reason() == QContextMenuEvent::Keyboard)
        return;
    const std::unique_ptr<QMenu> menu = CreateContextMenu();
    if (QAction* chosen = menu->exec(event->globalPos() + QPoint(5, 5)))
        emit commandRequested(chosen->data().toInt());
}

bool CRightView::OnCommand(int command)
{
    // Shortcut commands are checked before the fixed ones. The Delete key and the menu's delete
    // both delete the selected people.
    if (const std::optional<int> shortcut = ShortcutNumber(command)) {
        RunShortcut(*shortcut);
        return true;
    }
    switch (command) {
    case id::kListSendMail:
        SendMailToSelected();
        return true;
    case id::kListOpenUrl:
        OpenSelectedUrl();
        return true;
    case id::kEnterKey:
        OnDefaultAction();
        return true;
    case id::kDeleteUser:
    case id::kDeleteKey:
        OnDeleteUser();
        return true;
    default:
        return false;
    }
}

void CRightView::focusInEvent(QFocusEvent* event)
{
    const bool hadCurrent = currentIndex().isValid();
    QTableView::focusInEvent(event);
    // True only when focus gave the list a current row it did not have before and nothing is
    // selected. The row is repainted so its focus frame appears or goes away.
    m_focusMarkedFirstRow = !hadCurrent && currentIndex().isValid() && !selectionModel()->hasSelection();
    UpdateRowOf(currentIndex());
}

void CRightView::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    UpdateRowOf(currentIndex());
}

void CRightView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // Both rows are repainted so the frame moves from the old row to the new one.
    UpdateRowOf(previous);
    UpdateRowOf(current);
}

void CRightView::UpdateRowOf(const QModelIndex& index)
{
    // Repaints one row across the whole viewport width, which is where the focus frame lies.
    if (index.isValid())
        viewport()->update(QRect(0, rowViewportPosition(index.row()), viewport()->width(), rowHeight(index.row())));
}

void CRightView::keyPressEvent(QKeyEvent* event)
{
    // The first Down or Space after focus marked the first row selects that
    // row rather than passing it.
    const bool firstStep = m_focusMarkedFirstRow && event->modifiers() == Qt::NoModifier
                        && (event->key() == Qt::Key_Down || event->key() == Qt::Key_Space);
    // The flag is used up by any key, so only the first key after focus gets the special step.
    m_focusMarkedFirstRow = false;
    if (event->text() == "/") {
        event->accept();
        emit filterRequested();
        return;
    }
    if (event->modifiers() == Qt::NoModifier && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        // Enter is emitted as a command instead of being handled here, the same command a double
        // click sends.
        emit commandRequested(id::kEnterKey);
        return;
    }
    // Selects the row that was only marked, instead of moving past it.
    if (firstStep && currentIndex().isValid() && !selectionModel()->hasSelection()) {
        selectionModel()->setCurrentIndex(currentIndex(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void CRightView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    // Emitted after the base handling and only when a cell was hit, so double-clicking empty space
    // does nothing extra.
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid())
        emit commandRequested(id::kEnterKey);
}

void CRightView::DescribeFirstSelected()
{
    const int position = GetSelectedPosition();
    const std::optional<PersonId> first =
        position == 0 ? std::nullopt : std::optional<PersonId>(m_model->personId(position - 1));
    // The same person still first sends no new text. With nothing selected the text is empty.
    if (first == m_shownPerson)
        return;
    m_shownPerson = first;
    const UserRecord* person = FirstSelectedPerson();
    emit infoTextChanged(person == nullptr ? std::string() : PersonInfoText(m_doc, *person));
}

}  // namespace kavel
