#pragma once

// What the user chose for the columns of a CSV file that no layout knows,
// remembered in kavel.ini, section [csvmap], under the key of the file's
// header, so that the next file with the same header is read the same way.
// The value holds one ASCII letter a column: n name, r group, u URL, m mail,
// s sex, b blood type, g age, a address, p phone, 1 and 2 the memos, x the
// memo page, - left out.

#include "interchange/contact_reader.h"

#include <string>
#include <vector>

namespace kavel {

// The uses remembered for `key`; none when nothing, or something this
// program does not write, is remembered.
std::vector<interchange::ColumnUse> RecallColumnUses(const std::string& key);

// Raises FileError naming kavel.ini and the reason.
void RememberColumnUses(const interchange::CsvColumns& columns);

}  // namespace kavel
