/*
 * Reads and writes the [list] titleN entries of the settings file for the display-columns dialog.
 * ReadEntry splits one stored value into title, position and shown flag. ReadColumnEntries orders
 * every field from 1 to kMaxListedTitle by that position. WriteColumnEntries numbers the rows by
 * their order in the dialog, carries over the width each key stores now, and writes all keys in
 * one call.
 */
#include "window_rules/column_choices.h"

#include "document/field_titles.h"
#include "document/user_file.h"
#include "storage/program_files.h"
#include "storage/records.h"
#include "window_rules/list_columns.h"

#include <algorithm>
#include <utility>

namespace kavel {

namespace {

// Fields up to this number keep their default titles; higher fields may be renamed.
constexpr int kLastFixedTitle = 7;

std::string TitleKey(int field)
{
    return "title" + std::to_string(field);
}

// The stored value is read as title, position, shown flag, in that order.
ColumnEntry ReadEntry(int field)
{
    const std::string value = ProfileReadString(kSettingsFile, "list", TitleKey(field), "");
    std::string_view rest = value;
    ColumnEntry entry;
    entry.field = field;
    entry.text = std::string(SplitField(rest));
    if (entry.text.empty()) {
        entry.text = DefaultFieldTitle(field);
        entry.position = kUnplacedPosition;
        // Skips the stored position so that the next field read is still the shown flag.
        SplitField(rest);
    } else {
        entry.position = LeadingNumber(SplitField(rest));
    }
    entry.shown = LeadingNumber(SplitField(rest)) != 0;
    entry.renamable = field > kLastFixedTitle;
    // A stored title of a fixed field is ignored, even when present.
    if (!entry.renamable)
        entry.text = DefaultFieldTitle(field);
    return entry;
}

// The reading's entry as ReadEntry offers it without a stored value.
bool IsUntouchedReading(const ColumnEntry& entry, bool lastRow)
{
    // lastRow matters: a reading the user moved above another row is a choice worth storing, even
    // while hidden.
    return entry.field == kReadingField && !entry.shown && entry.text == DefaultFieldTitle(kReadingField) && lastRow;
}

}  // namespace

std::vector<ColumnEntry> ReadColumnEntries()
{
    std::vector<ColumnEntry> entries;
    for (int field = 1; field <= kMaxListedTitle; ++field)
        entries.push_back(ReadEntry(field));
    // Stable, so equal positions, such as several at kUnplacedPosition, stay in field order; an
    // untouched reading, title12, therefore comes last.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ColumnEntry& a, const ColumnEntry& b) { return a.position < b.position; });
    return entries;
}

void WriteColumnEntries(const std::vector<ColumnEntry>& rows)
{
    std::vector<std::pair<std::string, std::string>> values;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const ColumnEntry& entry = rows[row];
        std::string key = TitleKey(entry.field);
        // Read here only to keep its width and to tell whether the reading was ever stored.
        const std::string storedValue = ProfileReadString(kSettingsFile, "list", key, "");
        if (storedValue.empty() && IsUntouchedReading(entry, row + 1 == rows.size()))
            continue;
        const ColumnSetting stored = ColumnSetting::Parse(storedValue);
        // The row's index becomes its position: the third row is written with position "2".
        const ColumnSetting written{entry.text, std::to_string(row), entry.shown ? "1" : "0", stored.width};
        values.emplace_back(std::move(key), written.Compose());
    }
    std::vector<profile::Entry> entries;
    for (const auto& [key, value] : values)
        entries.push_back({"list", key, value});
    ProfileWriteEntries(kSettingsFile, entries);
}

}  // namespace kavel
