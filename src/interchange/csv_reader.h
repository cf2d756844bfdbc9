#pragma once

// Reads the CSV files of Thunderbird, of Google Contacts (the current layout
// and the older one) and of Kavel's own export, told apart by their header
// line. The text is UTF-8 (with or without BOM) when it decodes as such, and
// CP932 otherwise.
//
// Each layout reads the columns it knows into fields; a cell of any other
// column (and a cell past the header's last column, labelled "列<n>") is kept
// as an extra labelled with its column's title. Google's columns that only
// describe another (" - Type", " - Label") are not kept, nor its Photo.

#include "interchange/contact_reader.h"

#include <string_view>
#include <vector>

namespace kavel::interchange {

// Raises ContactFormatError for an empty file, a UTF-16 file or a header no
// layout matches.
ContactSource ReadCsv(std::string_view bytes, const std::vector<KavelColumnTitle>& kavelTitles);

}  // namespace kavel::interchange
