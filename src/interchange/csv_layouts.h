#pragma once

// The CSV layouts that other address books write, told apart by their header
// line: Thunderbird's and Outlook's (with English or Japanese titles), Google
// Contacts' (the current layout and the older one) and Kavel's own export.
// Each layout reads the columns it knows into fields; the reader keeps the
// cells of every other column as extras.

#include "interchange/contact_reader.h"
#include "interchange/csv_table.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kavel::interchange {

// One row's cells, found by the titles of their columns or their numbers,
// without blanks at either end.
class CsvCells {
public:
    CsvCells(const std::map<std::string, std::size_t>& columns, const CsvRow& row) : m_columns(columns), m_row(row) {}

    std::string Get(const std::string& title) const;
    std::string At(std::size_t column) const;

private:
    const std::map<std::string, std::size_t>& m_columns;
    const CsvRow& m_row;
};

// What a layout reads: the columns it takes (with the field each fills) and
// how it makes a row into a contact. A cell may add extras of its own (the
// second of Google's "a ::: b").
struct CsvLayout {
    SourceFormat format;
    std::vector<FieldMapping> columns;
    std::function<void(const CsvCells&, Contact&)> fill;
    // The title of the company's column: a person without a name is given
    // the company's.
    std::string companyTitle{};
};

// The layout whose titles `header` holds, or nothing.
std::optional<CsvLayout> KnownCsvLayout(const CsvRow& header, const std::vector<KavelColumnTitle>& kavelTitles);

// A column title as layouts compare it: no blanks (half- or full-width),
// ASCII letters in lower case, full-width parentheses as ASCII ones, so that
// "E-mail Address", "電子メール アドレス" and "番地（自宅）" match however a
// version spaced them.
std::string ComparableTitle(std::string_view title);

}  // namespace kavel::interchange
