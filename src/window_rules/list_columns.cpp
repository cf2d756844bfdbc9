/*
 * Turns the [list] titleN settings into the user list's columns and stores column widths back.
 * Each value holds title, position, shown flag and width, split and rejoined by ColumnSetting.
 * ReadListColumns orders the shown titles by position. SaveColumnWidths finds each width's key by
 * its title. FieldLabel gives a field's title, with the default for a missing key.
 */
#include "window_rules/list_columns.h"

#include "document/field_titles.h"
#include "document/user_file.h"
#include "platform/cp932.h"
#include "storage/program_files.h"
#include "storage/records.h"

#include <algorithm>

namespace kavel {

namespace {

std::string TitleKey(int number)
{
    return "title" + std::to_string(number);
}

std::string ReadTitle(int number)
{
    return ProfileReadString(kSettingsFile, "list", TitleKey(number), "");
}

}  // namespace


// Takes the four fields in turn from the front of value, each SplitField call consuming one.
ColumnSetting ColumnSetting::Parse(std::string_view value)
{
    ColumnSetting setting;
    setting.title = SplitField(value);
    setting.position = SplitField(value);
    setting.shownFlag = SplitField(value);
    setting.width = SplitField(value);
    return setting;
}

std::string ColumnSetting::Compose() const
{
    // Rejoins the fields in the order Parse reads them: title "Memo", position "3", flag "1" and
    // width "120" give "Memo,3,1,120".
    return title + "," + position + "," + shownFlag + "," + width;
}

std::vector<ListColumn> ReadListColumns(bool groupShown)
{
    static const std::string kGroupNameTitle = cp932::Literal("グループ名");

    std::vector<ColumnSetting> settings;
    for (int number = 1; number <= kMaxListedTitle; ++number) {
        const std::string value = ReadTitle(number);
        // Reading ends at the first missing or empty key: with title4 empty, titles 5 and later
        // are never listed.
        if (value.empty())
            break;
        settings.push_back(ColumnSetting::Parse(value));
    }

    std::vector<ListColumn> columns;
    // Scans every setting once per position, so columns come out by position, ties in key order; a
    // position outside 0 to kMaxListedTitle - 1 is never listed.
    for (int position = 0; position < kMaxListedTitle; ++position) {
        for (std::size_t i = 0; i < settings.size(); ++i) {
            const ColumnSetting& setting = settings[i];
            if (!setting.IsShown() || LeadingNumber(setting.position) != position)
                continue;
            // When a group is shown, its name column is dropped unless it would be the first
            // column.
            if (!columns.empty() && groupShown && setting.title == kGroupNameTitle)
                continue;
            // i + 1 keeps the column tied to its titleN key.
            columns.push_back({static_cast<int>(i) + 1, setting.title, LeadingNumber(setting.width)});
        }
    }
    return columns;
}

void SaveColumnWidths(std::span<const ColumnWidth> widths)
{
    std::vector<std::string> keys;
    std::vector<std::string> values;
    keys.reserve(widths.size());
    values.reserve(widths.size());
    for (const ColumnWidth& column : widths) {
        // Only the first key whose title matches gets the width; a later key with the same title
        // keeps its own.
        for (int number = 1; number <= kMaxListedTitle; ++number) {
            const std::string value = ReadTitle(number);
            // A missing key has no title, even when the header is empty.
            if (value.empty())
                continue;
            ColumnSetting setting = ColumnSetting::Parse(value);
            if (setting.title != column.title)
                continue;
            setting.width = std::to_string(column.width);
            keys.push_back(TitleKey(number));
            values.push_back(setting.Compose());
            break;
        }
    }
    std::vector<profile::Entry> entries;
    for (std::size_t i = 0; i < keys.size(); ++i)
        entries.push_back({"list", keys[i], values[i]});
    // Nothing is written when no title matched.
    if (!entries.empty())
        ProfileWriteEntries(kSettingsFile, entries);
}

std::string FieldLabel(int field)
{
    // A missing key reads as the field's default title; the label is only the first field of the
    // value.
    const std::string value = ProfileReadString(kSettingsFile, "list", TitleKey(field), DefaultFieldTitle(field));
    std::string_view rest = value;
    return std::string(SplitField(rest));
}

}  // namespace kavel
