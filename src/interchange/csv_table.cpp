/*
 * Splits CSV text into rows of fields and picks the field separator from the first line. ParseCsv
 * reads quoted fields with doubled quotes and drops lines with nothing on them, while
 * FindSeparator counts the separators outside quotes on the first line only.
 */
#include "interchange/csv_table.h"

namespace kavel::interchange {

std::vector<CsvRow> ParseCsv(std::string_view text, char separator)
{
    std::vector<CsvRow> rows;
    CsvRow row;
    std::string field;
    bool rowHasText = false;  // a line with nothing on it is no row
    const auto endField = [&] {
        row.push_back(std::move(field));
        field.clear();
    };
    const auto endRow = [&] {
        endField();
        if (rowHasText)
            rows.push_back(std::move(row));
        row.clear();
        rowHasText = false;
    };

    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // A quote opens a field only at the field's start and is plain text anywhere else.
        // Characters after the closing quote are added to the same field, so "ab"c reads as abc.
        if (c == '"' && field.empty()) {
            // A quoted field: up to the quote that is not doubled.
            rowHasText = true;
            ++i;
            while (i < text.size()) {
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
            continue;
        }
        if (c == separator) {
            // A line holding only separators is a row of empty fields.
            rowHasText = true;
            endField();
        } else if (c == '\r' || c == '\n') {
            // CRLF counts as one line break and a lone CR also ends a row; a break inside quotes
            // stays in the field.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            endRow();
        } else {
            rowHasText = true;
            field += c;
        }
        ++i;
    }
    // Ends the last row even when the text has no final line break.
    endRow();
    return rows;
}

}  // namespace kavel::interchange

namespace kavel::interchange {

char FindSeparator(std::string_view text)
{
    std::size_t commas = 0, semicolons = 0, tabs = 0;
    bool quoted = false;
    for (const char c : text) {
        // Quotes toggle, so separators inside quoted text are not counted and a line break there
        // does not end the first line.
        if (c == '"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == '\r' || c == '\n')
            break;
        else if (c == ',')
            ++commas;
        else if (c == ';')
            ++semicolons;
        else if (c == '\t')
            ++tabs;
    }
    // Ties go to commas, then to semicolons: "a;b,c" has one of each and gives ','. Tabs need more
    // than the commas and at least as many as the semicolons.
    if (tabs > commas && tabs >= semicolons)
        return '\t';
    return semicolons > commas ? ';' : ',';
}

}  // namespace kavel::interchange
