#pragma once

// The user list as the export sees it: its columns and rows as shown, and
// the person of each row.

#include "document/kavel_doc.h"
#include "export/shown_table.h"
#include "import/person_contact.h"
#include "views/user_list_model.h"

namespace kavel {

class ShownList : public ShownTable {
public:
    ShownList(const UserListModel& model, const CKavelDoc& doc) : m_model(model), m_doc(doc) {}

    int ColumnCount() const override { return m_model.columnCount(); }
    int RowCount() const override { return m_model.rowCount(); }
    std::string ColumnTitle(int column) const override
    {
        return m_model.columns()[static_cast<std::size_t>(column)].title;
    }
    std::string CellText(int row, int column) const override { return m_model.CellText(row, column); }
    RowContact PersonOfRow(int row) const override
    {
        RowContact person;
        const UserRecord& shown = *m_model.person(row);
        person.contact = ContactOfPerson(shown, m_doc.GroupTree().NameOf(shown.groupCode()), m_doc.Memo(shown.code()),
                                         person.undecodableFields);
        return person;
    }

private:
    const UserListModel& m_model;
    const CKavelDoc& m_doc;
};

}  // namespace kavel
