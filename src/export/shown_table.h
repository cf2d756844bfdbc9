#pragma once

// A table as a list shows it: column titles and cell texts in CP932, columns
// left to right and rows top to bottom as they are on screen, and the whole
// person behind each row.

#include "interchange/contact.h"

#include <string>

namespace kavel {

// The person of a row with every field, shown or not, as other address
// books hold one; only what decodes of its CP932 texts.
struct RowContact {
    interchange::Contact contact;
    int undecodableFields = 0;  // fields whose bytes did not all decode
};

class ShownTable {
public:
    virtual ~ShownTable() = default;
    virtual int ColumnCount() const = 0;
    virtual int RowCount() const = 0;
    virtual std::string ColumnTitle(int column) const = 0;
    virtual std::string CellText(int row, int column) const = 0;
    virtual RowContact PersonOfRow(int row) const = 0;
};

}  // namespace kavel
