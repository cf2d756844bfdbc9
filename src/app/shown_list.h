#pragma once

// The user list as the export sees it: its columns and rows as shown.

#include "export/shown_table.h"
#include "views/user_list_model.h"

namespace kavel {

class ShownList : public ShownTable {
public:
    explicit ShownList(const UserListModel& model) : m_model(model) {}

    int ColumnCount() const override { return m_model.columnCount(); }
    int RowCount() const override { return m_model.rowCount(); }
    std::string ColumnTitle(int column) const override
    {
        return m_model.columns()[static_cast<std::size_t>(column)].title;
    }
    std::string CellText(int row, int column) const override { return m_model.CellText(row, column); }

private:
    const UserListModel& m_model;
};

}  // namespace kavel
