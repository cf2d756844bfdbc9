/*
 * Remembers the role given to each column of an imported CSV file as one letter per column, stored
 * in the settings file's csvmap section under the columns' key, and reads that string back as a
 * list of column uses.
 */
#include "import/column_use_memory.h"

#include "document/user_file.h"
#include "storage/program_files.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kavel {

using interchange::ColumnUse;
using interchange::ContactField;

namespace {

constexpr std::string_view kSection = "csvmap";

// Each letter appears once, so RecallColumnUses and LetterOf translate the same pairs in opposite
// directions.
constexpr std::array<std::pair<char, ContactField>, 13> kLetters = {{
    {'n', ContactField::Name},
    {'y', ContactField::Reading},
    {'r', ContactField::Group},
    {'u', ContactField::Url},
    {'m', ContactField::Mail},
    {'s', ContactField::Sex},
    {'b', ContactField::BloodType},
    {'g', ContactField::Age},
    {'a', ContactField::Address},
    {'p', ContactField::Phone},
    {'1', ContactField::Memo1},
    {'2', ContactField::Memo2},
    {'x', ContactField::MemoPage},
}};

constexpr char kLeftOut = '-';

char LetterOf(const ColumnUse& use)
{
    for (const auto& [letter, field] : kLetters)
        if (use == field)
            return letter;
    // Any use that matches no listed field is stored as left out.
    return kLeftOut;
}

}  // namespace

std::vector<ColumnUse> RecallColumnUses(const std::string& key)
{
    const std::string value = ProfileReadString(kSettingsFile, kSection, key, "");
    std::vector<ColumnUse> uses;
    for (const char letter : value) {
        if (letter == kLeftOut) {
            // A left-out column is recalled as a default-constructed use.
            uses.emplace_back();
            continue;
        }
        const auto known = std::find_if(kLetters.begin(), kLetters.end(),
                                        [&](const auto& entry) { return entry.first == letter; });
        // One unknown letter discards the whole memory: "nap" gives Name, Address and Phone, but
        // "n?p" gives an empty list, the same result as no stored entry.
        if (known == kLetters.end())
            return {};
        uses.emplace_back(known->second);
    }
    return uses;
}

void RememberColumnUses(const interchange::CsvColumns& columns)
{
    std::string value;
    for (const ColumnUse& use : columns.uses)
        value += LetterOf(use);
    // The whole string is written as the key's single entry, replacing any earlier one for those
    // columns.
    const profile::Entry entry[] = {{kSection, columns.key, value}};
    ProfileWriteEntries(kSettingsFile, entry);
}

}  // namespace kavel
