#pragma once

// A shown list of fixed texts and a progress indicator that records what it
// was told, for the export's writers.

#include "export/shown_table.h"
#include "platform/cp932.h"
#include "platform/progress_report.h"

#include <string>
#include <vector>

namespace kavel::test {

// A list as shown: titles and rows of CP932 texts.
class FixedTable : public ShownTable {
public:
    FixedTable(std::vector<std::string> titles, std::vector<std::vector<std::string>> rows)
        : m_titles(std::move(titles)), m_rows(std::move(rows))
    {
    }

    int ColumnCount() const override { return static_cast<int>(m_titles.size()); }
    int RowCount() const override { return static_cast<int>(m_rows.size()); }
    std::string ColumnTitle(int column) const override { return m_titles.at(static_cast<std::size_t>(column)); }
    std::string CellText(int row, int column) const override
    {
        return m_rows.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
    }
    RowContact PersonOfRow(int row) const override { return people.at(static_cast<std::size_t>(row)); }

    std::vector<RowContact> people;  // behind the rows, for the vCards

private:
    std::vector<std::string> m_titles;
    std::vector<std::vector<std::string>> m_rows;
};

class RecordedProgress : public ProgressReport {
public:
    void SetPos(int position) override { positions.push_back(position); }
    std::vector<int> positions;
};

inline std::string Sjis(std::string_view utf8)
{
    return cp932::Literal(utf8);
}

}  // namespace kavel::test
