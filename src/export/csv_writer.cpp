/*
 * Builds each CSV line by joining the CsvField form of every column's text with commas, first for
 * the titles and then for each row, through a LineWriter that replaces the file only on Commit.
 */
#include "export/csv_writer.h"

#include "export/line_writer.h"
#include "export/row_progress.h"

namespace kavel {

void WriteCsv(const ShownTable& table, const std::filesystem::path& path, ProgressReport& progress)
{
    const int columns = table.ColumnCount();
    const int rows = table.RowCount();
    LineWriter out(path);
    // The lambda takes a column-to-text function, so the title line and the row lines share one
    // joining loop.
    const auto writeLine = [&](const auto& fieldText) {
        std::string line;
        for (int column = 0; column < columns; ++column) {
            if (column > 0)
                line += ',';
            line += CsvField(fieldText(column));
        }
        out.Line(line);
    };
    writeLine([&](int column) { return table.ColumnTitle(column); });
    // With zero rows, BeforeRow is never called, so RowProgress never divides by zero.
    RowProgress rowProgress(progress, rows);
    for (int row = 0; row < rows; ++row) {
        rowProgress.BeforeRow(row);
        writeLine([&](int column) { return table.CellText(row, column); });
    }
    out.Commit();
    progress.SetPos(100);
}

std::string CsvField(std::string_view text)
{
    // None of these bytes can be the second byte of a double-byte character.
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string field = "\"";
    for (const char byte : text) {
        if (byte == '"')
            field += '"';
        field += byte;
    }
    field += '"';
    return field;
}

}  // namespace kavel
