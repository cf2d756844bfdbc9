/*
 * Edits the column entries read from the settings: their order, whether each is shown, and the
 * title of those that may be renamed. Each list item holds the index of its entry in m_entries, so
 * moving items reorders only the tree while m_entries keeps the order it was read in. OnOK walks
 * the tree from top to bottom, copies each item's entry with its check state, and writes them in
 * that order. Title edits change both the item's text and its entry. Nothing is written before OK,
 * and a failed write keeps the dialog open.
 */
#include "dialogs/display_columns_dlg.h"

#include "dialogs/numbered_control.h"
#include "dialogs/title_validator.h"
#include "platform/file_error.h"
#include "platform/gui/dialog_frame.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/qt_text.h"
#include "platform/gui/ui_guards.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kavel {

namespace {

// The role in which each item keeps its index into m_entries. The index stays right as items move,
// because m_entries itself is never reordered.
constexpr int kEntryRole = Qt::UserRole;

}  // namespace

CDisplayColumnsDlg::CDisplayColumnsDlg(QWidget* parent)
    : QDialog(parent, kDialogFrame),
      m_list(Numbered(new QTreeWidget, kColumnList)),
      m_up(Numbered(new QPushButton("↑(&U)"), kUpButton)),
      m_down(Numbered(new QPushButton("↓(&D)"), kDownButton)),
      m_titleLabel(Numbered(new QLabel("項目名(&D)："), kTitleLabel)),
      m_title(Numbered(new QLineEdit, kTitleEdit))
{
    setWindowTitle("表示項目の変更");
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setHeaderLabels({"項目名"});
    m_list->header()->resizeSection(0, 325);
    m_title->setValidator(new TitleValidator(kMaxColumnTitleBytes, m_title));
    m_titleLabel->setBuddy(m_title);
    // When these buttons are not auto-default, Enter still goes to OK while one of them has the
    // focus.
    for (QPushButton* button : {m_up, m_down})
        button->setAutoDefault(false);

    auto* ok = Numbered(new QPushButton("OK"), kOkButton);
    ok->setDefault(true);
    auto* cancel = Numbered(new QPushButton("キャンセル"), kCancelButton);
    cancel->setAutoDefault(false);

    connect(m_list, &QTreeWidget::currentItemChanged, this, &CDisplayColumnsDlg::OnItemChanged);
    connect(m_up, &QPushButton::clicked, this, &CDisplayColumnsDlg::OnMoveUp);
    connect(m_down, &QPushButton::clicked, this, &CDisplayColumnsDlg::OnMoveDown);
    connect(m_title, &QLineEdit::textEdited, this, &CDisplayColumnsDlg::OnTitleUpdate);
    connect(ok, &QPushButton::clicked, this, &CDisplayColumnsDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* moves = new QVBoxLayout;
    moves->addWidget(m_up);
    moves->addWidget(m_down);
    moves->addStretch();
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(m_titleLabel);
    titleRow->addWidget(m_title);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_list, 0, 0);
    layout->addLayout(moves, 0, 1);
    layout->addLayout(titleRow, 1, 0);
    layout->addLayout(buttons, 2, 0, 1, 2);
    m_list->setMinimumSize(320, 300);
    KeepDialogSize(*this);
    // The list is filled after the connections are made, so selecting the first row runs
    // OnItemChanged and sets the move buttons and the title box.
    OnInitDialog();
}

void CDisplayColumnsDlg::OnInitDialog()
{
    m_entries = ReadColumnEntries();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        auto* item = new QTreeWidgetItem(m_list, {ToQString(m_entries[i].text)});
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(0, m_entries[i].shown ? Qt::Checked : Qt::Unchecked);
        item->setData(0, kEntryRole, static_cast<int>(i));
    }
    // With no entries the current item is null, and OnItemChanged then disables both move buttons.
    m_list->setCurrentItem(m_list->topLevelItem(0));
}

ColumnEntry& CDisplayColumnsDlg::EntryOf(const QTreeWidgetItem& item)
{
    // at() throws on an index outside m_entries instead of reading past its end.
    return m_entries.at(static_cast<std::size_t>(item.data(0, kEntryRole).toInt()));
}

void CDisplayColumnsDlg::ShowEntry(const ColumnEntry& entry)
{
    m_title->setText(ToQString(entry.text));
    m_title->setEnabled(entry.renamable);
    m_titleLabel->setEnabled(entry.renamable);
}

void CDisplayColumnsDlg::OnItemChanged()
{
    QTreeWidgetItem* item = m_list->currentItem();
    // A row of -1, used when there is no current item, fails both checks below. With 5 rows, row 0
    // enables only down, row 4 enables only up, and rows 1 to 3 enable both.
    const int row = item == nullptr ? -1 : m_list->indexOfTopLevelItem(item);
    m_up->setEnabled(row > 0);
    m_down->setEnabled(row >= 0 && row < m_list->topLevelItemCount() - 1);
    if (item != nullptr)
        ShowEntry(EntryOf(*item));
}

void CDisplayColumnsDlg::OnTitleUpdate(const QString& text)
{
    QTreeWidgetItem* item = m_list->currentItem();
    // textEdited comes only from typing, not from the setText in ShowEntry. The equality check
    // skips edits that would leave the text unchanged.
    if (item == nullptr || !EntryOf(*item).renamable || item->text(0) == text)
        return;
    item->setText(0, text);
    // The entry is changed as well as the item, because OnOK reads titles from the entries, not
    // from the tree.
    EntryOf(*item).text = FromQString(text);
    m_list->scrollToItem(item);
}

void CDisplayColumnsDlg::OnMoveUp()
{
    MoveSelected(-1);
}

void CDisplayColumnsDlg::OnMoveDown()
{
    MoveSelected(1);
}

void CDisplayColumnsDlg::MoveSelected(int step)
{
    QTreeWidgetItem* item = m_list->currentItem();
    if (item == nullptr)
        return;
    const int row = m_list->indexOfTopLevelItem(item);
    const int neighbour = row + step;
    if (neighbour < 0 || neighbour >= m_list->topLevelItemCount())
        return;
    // Moving the neighbour to the selected row swaps the two rows. For example, with step -1 at
    // row 3, row 2 is taken out, which leaves the selected item at 2; the taken item is then put
    // back at 3, so the selected item ends at 2.
    m_list->insertTopLevelItem(row, m_list->takeTopLevelItem(neighbour));
    // Taking an item out of the tree can move the current item elsewhere, so the moved item is
    // made current again.
    m_list->setCurrentItem(item);
    m_list->scrollToItem(item);
    // When the current item is the same before and after the move, no change signal may come, so
    // the buttons are brought up to date here.
    OnItemChanged();
}

void CDisplayColumnsDlg::OnOK()
{
    WaitCursor wait;
    std::vector<ColumnEntry> rows;
    for (int row = 0; row < m_list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem& item = *m_list->topLevelItem(row);
        // A copy of the entry is taken, and its shown flag comes from the item's check box.
        // m_entries keeps its flags as they were read.
        ColumnEntry entry = EntryOf(item);
        entry.shown = item.checkState(0) == Qt::Checked;
        rows.push_back(std::move(entry));
    }
    try {
        WriteColumnEntries(rows);
    } catch (const FileError& error) {
        // After a failed write the dialog stays open with the user's choices, so OK can be pressed
        // again.
        ShowFileError(this, error);
        return;
    }
    accept();
}

}  // namespace kavel
