/*
 * Turns the list's column settings, reread from the settings file on every call, into the search
 * dialog's choices. SearchTargets and FindFieldNumber both read fields 1 to kMaxListedTitle
 * through ReadSetting, and SexSearchCode maps a typed text to a code by exact match.
 */
#include "window_rules/search_request.h"

#include "document/user_file.h"
#include "platform/cp932.h"
#include "storage/program_files.h"
#include "storage/records.h"
#include "window_rules/list_columns.h"
#include "window_rules/list_texts.h"

#include <algorithm>
#include <array>

namespace kavel {

namespace {

ColumnSetting ReadSetting(int field)
{
    // A missing key reads as an empty string, and that empty string is what ColumnSetting::Parse
    // receives.
    return ColumnSetting::Parse(ProfileReadString(kSettingsFile, "list", "title" + std::to_string(field), ""));
}

}  // namespace

std::vector<std::string> SearchTargets()
{
    static const std::string kGroupNameTitle = cp932::Literal("グループ名");
    std::vector<ColumnSetting> settings;
    for (int field = 1; field <= kMaxListedTitle; ++field)
        settings.push_back(ReadSetting(field));
    std::vector<std::string> targets;
    // Positions form the outer loop, so targets come out in display order. A setting whose
    // position lies outside 0 to kMaxListedTitle − 1 is never added, and two settings that share a
    // position both appear, in field order.
    for (int position = 0; position < kMaxListedTitle; ++position)
        for (const ColumnSetting& setting : settings)
            if (LeadingNumber(setting.shownFlag) == 1 && LeadingNumber(setting.position) == position &&
                setting.title != kGroupNameTitle)
                targets.push_back(setting.title);
    return targets;
}

std::optional<int> FindFieldNumber(std::string_view title)
{
    // Reads the file once for each field tried, up to kMaxListedTitle reads when nothing matches.
    for (int field = 1; field <= kMaxListedTitle; ++field)
        if (ReadSetting(field).title == title)
            return field;
    return std::nullopt;
}

int SexSearchCode(std::string_view text)
{
    // What a Japanese user types for each: the signs the list shows, or
    // the words.
    static const std::array<std::string, 3> kMale = {cp932::Literal("♂"), cp932::Literal("男"),
                                                     cp932::Literal("男性")};
    static const std::array<std::string, 3> kFemale = {cp932::Literal("♀"), cp932::Literal("女"),
                                                       cp932::Literal("女性")};
    static const std::array<std::string, 3> kUnknown = {cp932::Literal("不"), cp932::Literal("明"),
                                                        cp932::Literal("不明")};
    const auto isOneOf = [text](const std::array<std::string, 3>& words) {
        // Matches whole texts only, so "男性です", or a text with blanks around it, gives 9.
        return std::find(words.begin(), words.end(), text) != words.end();
    };
    if (isOneOf(kMale))
        return 1;
    if (isOneOf(kFemale))
        return 2;
    if (isOneOf(kUnknown))
        return kUnknownSexSearchCode;
    return 9;
}

}  // namespace kavel
