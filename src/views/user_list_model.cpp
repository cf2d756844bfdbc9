#include "views/user_list_model.h"

#include "document/kavel_doc.h"
#include "platform/gui/qt_text.h"

namespace kavel {

UserListModel::UserListModel(CKavelDoc& doc, QObject* parent)
    : QAbstractTableModel(parent),
      m_doc(doc),
      m_groups(profile::Snapshot()),
      m_sexIcons{QIcon(":/kavel/icons/list-0-unknown.svg"), QIcon(":/kavel/icons/list-1-male.svg"),
                 QIcon(":/kavel/icons/list-2-female.svg"), QIcon(":/kavel/icons/list-3-blank.svg")}
{
}

void UserListModel::Reset(std::vector<UserRecord*> rows, std::vector<ListColumn> columns, GroupDirectory groups)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_columns = std::move(columns);
    m_groups = std::move(groups);
    endResetModel();
}

void UserListModel::Reorder(const std::vector<std::size_t>& order)
{
    emit layoutAboutToBeChanged();
    std::vector<UserRecord*> sorted;
    sorted.reserve(order.size());
    for (const std::size_t index : order)
        sorted.push_back(m_rows[index]);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> newRowOf(m_rows.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        newRowOf[order[i]] = static_cast<int>(i);
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before)
        after.push_back(this->index(newRowOf[static_cast<std::size_t>(index.row())], index.column()));
    m_rows = std::move(sorted);
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

void UserListModel::RemoveAllRows()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

UserRecord* UserListModel::person(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return nullptr;
    return m_rows[static_cast<std::size_t>(row)];
}

std::string UserListModel::CellText(int row, int column) const
{
    if (column < 0 || column >= static_cast<int>(m_columns.size()))
        return {};
    return m_doc.GetUserFieldText(person(row), m_columns[static_cast<std::size_t>(column)].field, m_groups);
}

int UserListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int UserListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant UserListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return ToQString(CellText(index.row(), index.column()));
    if (role == Qt::DecorationRole && index.column() == 0) {
        const int sex = person(index.row())->sex();
        if (sex >= 0 && sex < static_cast<int>(m_sexIcons.size()))
            return m_sexIcons[static_cast<std::size_t>(sex)];
    }
    return {};
}

QVariant UserListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section >= static_cast<int>(m_columns.size()))
        return {};
    return ToQString(m_columns[static_cast<std::size_t>(section)].title);
}

Qt::ItemFlags UserListModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace kavel
