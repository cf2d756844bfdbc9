#include "views/right_view.h"

#include "app/main_frame.h"
#include "app/status_progress.h"
#include "document/kavel_doc.h"
#include "platform/cp932.h"
#include "platform/gui/ui_guards.h"
#include "storage/records.h"
#include "viewmodel/info_text.h"
#include "viewmodel/list_texts.h"
#include "views/left_view.h"
#include "views/low_view.h"
#include "views/user_list_model.h"

#include <QHeaderView>

namespace kavel {

CRightView::CRightView(CMainFrame& frame, CKavelDoc& doc, QWidget* parent)
    : QTreeView(parent), m_frame(frame), m_doc(doc), m_model(new UserListModel(doc, this))
{
    setModel(m_model);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(true);
    setIconSize(QSize(20, 20));
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    header()->setSortIndicatorShown(true);
    header()->setSectionsClickable(true);
    connect(header(), &QHeaderView::sectionClicked, this, &CRightView::OnColumnClick);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        OnItemChanged();
        m_frame.UpdateCommandStates();
    });
}

void CRightView::OnInitialUpdate()
{
    m_doc.LoadUsers();
    FillList(true);
    SortItems();
}

void CRightView::FillList([[maybe_unused]] bool bRebuildColumns)
{
    PaintLock lock(this);
    WaitCursor wait;
    CStatusProgress progress(m_frame);
    progress.Create(0, "", 100);

    const CLeftView* tree = m_frame.GetTreeView();
    const bool rootSelected = tree == nullptr || tree->IsRootSelected();
    const GroupRecord* group = rootSelected ? nullptr : tree->GetSelectedGroup();
    progress.SetPos(10);

    std::vector<UserRecord*> rows;
    const std::size_t total = m_doc.m_users.size();
    std::size_t done = 0;
    for (const auto& user : m_doc.m_users) {
        ++done;
        if (done % 4096 == 0)
            progress.SetPos(10 + 2 * static_cast<int>(10 * done / total));
        if (rootSelected || (group != nullptr && user->groupCode() == group->code))
            rows.push_back(user.get());
    }
    progress.SetPos(40);

    std::vector<ListColumn> columns = ReadListColumns(!rootSelected);
    if (columns.empty())
        columns.push_back({1, cp932::Literal("名前"), 100});
    m_model->Reset(std::move(rows), columns, m_doc.SnapshotGroups());
    for (std::size_t c = 0; c < columns.size(); ++c)
        header()->resizeSection(static_cast<int>(c), columns[c].width);
    // A refill forgets the position described last, so selecting any row
    // describes it again.
    m_nShownPosition = 0;
    UpdateCountText();
    progress.SetPos(90);
    SortItems();
    progress.SetPos(100);
    m_frame.UpdateCommandStates();
}

void CRightView::SortItems()
{
    const int rows = m_model->rowCount();
    std::vector<std::string> sortTexts(static_cast<std::size_t>(rows));
    std::vector<std::string> tieTexts(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        sortTexts[static_cast<std::size_t>(row)] = m_model->CellText(row, m_nSortColumn);
        tieTexts[static_cast<std::size_t>(row)] = m_model->CellText(row, m_nLastSortColumn);
    }
    m_model->Reorder(SortedRowOrder(sortTexts, tieTexts, m_bSortAscending));
    header()->setSortIndicator(m_nSortColumn, m_bSortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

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

void CRightView::SaveColumnWidths()
{
    const auto& columns = m_model->columns();
    for (std::size_t c = 0; c < columns.size() && c < static_cast<std::size_t>(kMaxSavedTitle); ++c)
        SaveColumnWidth(columns[c].title, header()->sectionSize(static_cast<int>(c)));
}

void CRightView::UpdateCountText()
{
    m_frame.ShowStatusText(CountText(static_cast<std::size_t>(m_model->rowCount())));
}

int CRightView::FindNext()
{
    const int rows = m_model->rowCount();
    const int selected = GetSelectedPosition();
    const bool forward = m_frame.m_bSearchForward == 1;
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
    for (; row >= 0 && row < rows; row += forward ? 1 : -1) {
        if (MatchesSearch(*m_model->person(row), m_frame.m_nSearchField, m_frame.m_strSearchText)) {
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
    for (const QModelIndex& index : selectionModel()->selectedRows())
        if (first < 0 || index.row() < first)
            first = index.row();
    return first + 1;
}

UserRecord* CRightView::FirstSelectedPerson() const
{
    const int position = GetSelectedPosition();
    return position == 0 ? nullptr : m_model->person(position - 1);
}

int CRightView::CanSendMail() const
{
    const UserRecord* person = FirstSelectedPerson();
    return person != nullptr && person->mail().size() > 5 ? 1 : 0;
}

int CRightView::CanOpenUrl() const
{
    const UserRecord* person = FirstSelectedPerson();
    return person != nullptr && person->url().size() > 10 ? 1 : 0;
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
    setIconSize(QSize());
}

void CRightView::ReleaseRows()
{
    m_model->RemoveAllRows();
}

bool CRightView::OnCommand(int)
{
    return false;
}

void CRightView::OnItemChanged()
{
    CLowView* info = m_frame.GetInfoView();
    if (info == nullptr)
        return;
    const int position = GetSelectedPosition();
    if (position == m_nShownPosition)
        return;
    m_nShownPosition = position;
    const UserRecord* person = FirstSelectedPerson();
    info->SetText(person == nullptr ? std::string() : PersonInfoText(m_doc, *person));
}

}  // namespace kavel
