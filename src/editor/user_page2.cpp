/*
 * Shows a person's shortcuts as a two-column list and lets the user register, change, delete,
 * reorder and open them. Each cell holds the decoded text for display and the stored CP932 bytes
 * under kBytesRole. Entries and AddTo therefore hand back the bytes as stored rather than a
 * re-encoding of what shows. Register and change go through CShortcutDlg; each change of rows or
 * selection ends in OnItemChanged, which sets the buttons from ShortcutButtonStates. Enter in the
 * list, or a double click on a row, opens the first selected row's target.
 */
#include "editor/user_page2.h"

#include "editor/shortcut_dlg.h"
#include "editor/user_sheet_controls.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/qt_text.h"
#include "storage/shell_ops.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kavel {

namespace {

using namespace id::shortcut_page;

// The CP932 bytes of a row's texts; the columns show them decoded.
constexpr int kBytesRole = Qt::UserRole;

// Empty when the cell holds no bytes.
std::string RowBytes(const QTreeWidgetItem* row, int column)
{
    return row->data(column, kBytesRole).toByteArray().toStdString();
}

}  // namespace

CUserPage2::CUserPage2(CUserSheet& sheet) : UserSheetPage(sheet), m_list(new QTreeWidget)
{
    m_list->setObjectName(QString::number(kList));
    setFocusProxy(m_list);
    m_list->setRootIsDecorated(false);
    // Several rows can be selected: delete removes all of them, while change, open and the move
    // buttons use the first.
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setAllColumnsShowFocus(true);
    m_list->setHeaderLabels({"項目名", "ファイルパス"});
    m_list->header()->setStretchLastSection(false);
    m_list->header()->resizeSection(0, 120);
    m_list->header()->resizeSection(1, 295);
    m_list->installEventFilter(this);
    // Key presses reach the list itself and mouse clicks reach its viewport, so both are filtered.
    m_list->viewport()->installEventFilter(this);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &CUserPage2::OnItemChanged);

    auto* buttons = new QHBoxLayout;
    const auto addButton = [&](int control, const char* text, void (CUserPage2::*handler)()) {
        auto* button = new QPushButton(QString::fromUtf8(text));
        button->setObjectName(QString::number(control));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, handler);
        buttons->addWidget(button);
    };
    addButton(kUpButton, "↑(&U)", &CUserPage2::OnMoveUp);
    addButton(kDownButton, "↓(&D)", &CUserPage2::OnMoveDown);
    buttons->addStretch();
    addButton(kRegisterButton, "登録(&T)...", &CUserPage2::OnRegister);
    addButton(kChangeButton, "変更(&R)...", &CUserPage2::OnChange);
    addButton(kDeleteButton, "削除(&E)...", &CUserPage2::OnDelete);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    // Runs last, since ShowEntries ends in OnItemChanged, which finds the buttons by name.
    OnInitDialog();
}

void CUserPage2::OnInitDialog()
{
    ShowEntries(m_sheet.Doc().Shortcuts(m_sheet.m_strCode));
}

void CUserPage2::OnNextPerson()
{
    // The next person added starts with no shortcuts.
    ShowEntries({});
}

void CUserPage2::ShowEntries(const std::vector<Shortcut>& entries)
{
    m_list->clear();
    for (const Shortcut& entry : entries)
        AppendRow(entry);
    // Brings the buttons in line with the new row count and selection.
    OnItemChanged();
}

void CUserPage2::AppendRow(const Shortcut& entry)
{
    SetRow(new QTreeWidgetItem(m_list), entry);
}

void CUserPage2::SetRow(QTreeWidgetItem* row, const Shortcut& entry)
{
    row->setText(0, ToQString(entry.name));
    row->setData(0, kBytesRole, QByteArray::fromStdString(entry.name));
    row->setText(1, ToQString(entry.path));
    row->setData(1, kBytesRole, QByteArray::fromStdString(entry.path));
}

std::vector<Shortcut> CUserPage2::Entries() const
{
    std::vector<Shortcut> entries;
    for (int row = 0; row < m_list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = m_list->topLevelItem(row);
        entries.push_back({RowBytes(item, 0), RowBytes(item, 1)});
    }
    return entries;
}

std::optional<int> CUserPage2::FirstSelectedRow() const
{
    // Scans in list order, so the topmost selected row wins, whichever row has the focus.
    for (int row = 0; row < m_list->topLevelItemCount(); ++row)
        if (m_list->topLevelItem(row)->isSelected())
            return row;
    return std::nullopt;
}

void CUserPage2::OnItemChanged()
{
    const ShortcutButtons states = ShortcutButtonStates(FirstSelectedRow(), m_list->topLevelItemCount());
    Button(kDeleteButton)->setEnabled(states.remove);
    Button(kChangeButton)->setEnabled(states.change);
    Button(kUpButton)->setEnabled(states.up);
    Button(kDownButton)->setEnabled(states.down);
}

void CUserPage2::OnRegister()
{
    if (m_list->topLevelItemCount() >= kMaxShortcuts) {
        ShowMessage(this, "登録できるファイルは一人10件までです。", "ファイルの登録", MessageButtons::Ok,
                    MessageIcon::Warning);
        return;
    }
    CShortcutDlg dialog(this);
    dialog.m_bRegister = true;
    dialog.exec();
    // The dialog starts with an empty name and only OnOK fills it, refusing an empty name, so a
    // cancelled dialog adds no row.
    if (!dialog.m_strName.empty())
        AppendRow({dialog.m_strName, dialog.m_strPath});
    SetModified(true);
}

void CUserPage2::OnChange()
{
    const std::optional<int> selected = FirstSelectedRow();
    if (!selected)
        return;
    QTreeWidgetItem* row = m_list->topLevelItem(*selected);
    CShortcutDlg dialog(this);
    dialog.m_bRegister = false;
    dialog.m_strName = RowBytes(row, 0);
    dialog.m_strPath = RowBytes(row, 1);
    // A cancelled dialog leaves the row's own bytes in place, so SetRow below writes the row back
    // unchanged.
    dialog.exec();
    if (!dialog.m_strName.empty())
        SetRow(row, {dialog.m_strName, dialog.m_strPath});
    SetModified(true);
}

void CUserPage2::OnDelete()
{
    if (ShowMessage(this, "選択された登録データを削除します。よろしいですか？", "データの削除",
                    MessageButtons::YesNo, MessageIcon::Question) != MessageAnswer::Yes)
        return;
    // Deleting an item takes it out of the tree.
    qDeleteAll(m_list->selectedItems());
    OnItemChanged();
    SetModified(true);
}

void CUserPage2::OnMoveUp()
{
    const std::optional<int> selected = FirstSelectedRow();
    if (!selected || *selected == 0)
        return;
    // The row above moves below the selected one: with row 2 selected, row 1 is taken out and put
    // back at 2, leaving the selected row at 1.
    MoveRow(*selected - 1, *selected, *selected - 1);
}

void CUserPage2::OnMoveDown()
{
    const std::optional<int> selected = FirstSelectedRow();
    if (!selected || *selected >= m_list->topLevelItemCount() - 1)
        return;
    // The row below moves above: with row 2 selected, row 3 goes to 2 and the selected row ends at
    // 3.
    MoveRow(*selected + 1, *selected, *selected + 1);
}

void CUserPage2::MoveRow(int from, int to, int selected)
{
    QTreeWidgetItem* row = m_list->takeTopLevelItem(from);
    m_list->insertTopLevelItem(to, row);
    QTreeWidgetItem* moved = m_list->topLevelItem(selected);
    // NoUpdate moves the focus to the moved row without touching the selection, which stays on the
    // same items.
    m_list->setCurrentItem(moved, 0, QItemSelectionModel::NoUpdate);
    m_list->scrollToItem(moved);
    OnItemChanged();
}

void CUserPage2::OnOpenEntry()
{
    if (const std::optional<int> selected = FirstSelectedRow())
        OpenTarget(RowBytes(m_list->topLevelItem(*selected), 1));
}

void CUserPage2::AddTo(PersonPages& pages) const
{
    pages.shortcuts = Entries();
}

bool CUserPage2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            OnOpenEntry();
            // Returning true keeps the list from getting the key.
            return true;
        }
    }
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto* click = static_cast<QMouseEvent*>(event);
        // A double click on empty space below the rows is passed on.
        if (click->button() == Qt::LeftButton && m_list->itemAt(click->position().toPoint()) != nullptr) {
            OnOpenEntry();
            return true;
        }
    }
    return UserSheetPage::eventFilter(watched, event);
}

QPushButton* CUserPage2::Button(int control) const
{
    return findChild<QPushButton*>(QString::number(control));
}

}  // namespace kavel
