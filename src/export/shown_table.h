#pragma once

// A table as a list shows it: column titles and cell texts in CP932, columns
// left to right and rows top to bottom as they are on screen.

#include <string>

namespace kavel {

class ShownTable {
public:
    virtual ~ShownTable() = default;
    virtual int ColumnCount() const = 0;
    virtual int RowCount() const = 0;
    virtual std::string ColumnTitle(int column) const = 0;
    virtual std::string CellText(int row, int column) const = 0;
};

}  // namespace kavel
