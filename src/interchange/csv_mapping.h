#pragma once

// A CSV file whose header no layout knows, read by what the user chose for
// each column: a field, a labelled line of the memo page, or nothing. Until
// the user chooses, the uses are guessed from the titles and the first
// person's cells, and the first line is taken for a header unless it looks
// like a person's data.

#include "interchange/contact_reader.h"
#include "interchange/csv_table.h"

#include <string>
#include <vector>

namespace kavel::interchange {

// True when a cell of `row` holds a mail address, a web address or a phone
// number: a person's data, not a title.
bool LooksLikeData(const CsvRow& row);

// A guess for each column from its title and the cell of the first person
// (null when there is none).
std::vector<ColumnUse> GuessColumnUses(const std::vector<std::string>& titles, const CsvRow* firstPerson);

// The key that names a header (or, without one, the number of columns).
std::string HeaderKey(const std::vector<std::string>& titles, bool header);

// `row` read by `columns`. Several columns for the name, its reading or the
// address are joined with a blank; for any other field the first with a
// value fills it and the others become extras, as do the cells of memo-page
// columns and those past the last column (labelled "列<n>").
void FillByUses(const CsvColumns& columns, const CsvRow& row, Contact& contact);

}  // namespace kavel::interchange
