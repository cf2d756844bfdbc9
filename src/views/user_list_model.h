#pragma once

// The rows and columns of the user list over the document's records. Texts
// are converted from CP932 when a row is painted, so a list of a hundred
// thousand people fills at once.

#include "document/group_directory.h"
#include "document/user_record.h"
#include "viewmodel/list_columns.h"

#include <QAbstractTableModel>
#include <QIcon>

#include <vector>

namespace kavel {

class CKavelDoc;

class UserListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit UserListModel(CKavelDoc& doc, QObject* parent = nullptr);

    // Replaces the rows, the columns and the group names they show.
    void Reset(std::vector<UserRecord*> rows, std::vector<ListColumn> columns, GroupDirectory groups);
    // Puts the rows into `order` (indexes into the current rows).
    void Reorder(const std::vector<std::size_t>& order);
    void RemoveAllRows();

    const std::vector<ListColumn>& columns() const { return m_columns; }
    UserRecord* person(int row) const;
    // The CP932 text of a cell as the list shows it.
    std::string CellText(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    CKavelDoc& m_doc;
    std::vector<UserRecord*> m_rows;
    std::vector<ListColumn> m_columns;
    GroupDirectory m_groups;
    std::vector<QIcon> m_sexIcons;  // grey, blue, dark red, blank
};

}  // namespace kavel
