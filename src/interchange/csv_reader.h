#pragma once

// Reads CSV files: those of Thunderbird, Outlook and Google Contacts and of
// Kavel's own export, told apart by their header line (csv_layouts.h), and
// any other by the uses of its columns (csv_mapping.h). Fields are separated
// by commas, semicolons or tabs, whichever the first line holds most. The
// text is UTF-8 when it has a BOM; without one it is what the user chose, or
// UTF-8 when it decodes as such and CP932 otherwise.
//
// Each layout reads the columns it knows into fields; a cell of any other
// column (and a cell past the header's last column, labelled "列<n>") is kept
// as an extra labelled with its column's title. Google's columns that only
// describe another (" - Type", " - Label") are not kept, nor its Photo.

#include "interchange/contact_reader.h"

#include <string_view>
#include <vector>

namespace kavel::interchange {

// Raises ContactFormatError for a file without any row.
ContactSource ReadCsv(std::string_view bytes, const std::vector<KavelColumnTitle>& kavelTitles,
                      const ReadChoices& choices = {});

}  // namespace kavel::interchange
