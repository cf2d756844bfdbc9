/*
 * Text and test rules of the user list window that need no widget. Each function stands alone and
 * keeps no state beyond literals converted once.
 */
#include "window_rules/list_texts.h"

#include "document/field_titles.h"
#include "document/user_record.h"
#include "platform/cp932.h"
#include "storage/records.h"

#include <string>

namespace kavel {

std::string CountText(std::size_t rows)
{
    // Converted once, on the first call.
    static const std::string kPeople = cp932::Literal("人");
    std::string text = std::to_string(rows);
    // Pads on the left with spaces to six characters: 42 gives "    42人". Counts longer than six
    // digits are not cut.
    if (text.size() < 6)
        text.insert(0, 6 - text.size(), ' ');
    return text + kPeople;
}

std::string FilteredCountText(std::size_t shown, std::size_t total)
{
    return std::to_string(shown) + " / " + std::to_string(total) + cp932::Literal("人");
}

bool MatchesSearch(const UserRecord& person, int field, std::string_view text)
{
    // Field 5 compares the number parsed from the text with the stored sex code: "2" matches code
    // 2, and kUnknownSexSearchCode matches every code except 1 and 2.
    if (field == 5) {
        const int code = LeadingNumber(text);
        if (code == kUnknownSexSearchCode)
            return person.sex() != 1 && person.sex() != 2;
        return code == person.sex();
    }
    if (field == 2 || field < 1 || field > 12)
        return false;
    return cp932::ContainsOnCharacter(StoredFieldText(person, field), text);
}

bool GroupLabelLess(std::string_view a, std::string_view b)
{
    return cp932::FoldAsciiCase(a) < cp932::FoldAsciiCase(b);
}

std::string WindowCaption(std::string_view text)
{
    static const std::string kTitle = cp932::Literal("カヴェル");
    if (text.empty())
        return kTitle;
    return kTitle + " - " + std::string(text);
}

StatusTexts SplitStatusText(std::string_view text)
{
    // An all-blank text becomes empty.
    const std::size_t end = text.find_last_not_of(" \t\r\n\v\f");
    text = end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return {std::string(text), {}};
    // Only the first comma splits: "a,b,c" gives "a" for the count pane and "b,c" for the message
    // pane.
    return {std::string(text.substr(0, comma)), std::string(text.substr(comma + 1))};
}

}  // namespace kavel
