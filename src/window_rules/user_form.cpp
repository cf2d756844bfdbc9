/*
 * Builds the basic page's labels, replaces commas in field texts, decides whether an add sheet is
 * blank, and reads and writes the page the editor opens on. BuildLabels runs each slot of
 * kLabelSlots through MakeLabel.
 */
#include "window_rules/user_form.h"

#include "document/user_file.h"
#include "platform/cp932.h"
#include "storage/program_files.h"
#include "window_rules/list_columns.h"

#include <array>

namespace kavel {

namespace {

struct LabelSlot {
    int field;
    int control;
    char letter;
    std::size_t maxBytes;
};

namespace controls = id::basic_page;

// This order is the order of BuildLabels' result. Field numbers run 1 to 12 and no mnemonic letter
// repeats.
constexpr std::array<LabelSlot, 12> kLabelSlots = {{
    {1, controls::kNameLabel, 'H', 14},
    {2, controls::kGroupLabel, 'G', 10},
    {3, controls::kUrlLabel, 'P', 14},
    {4, controls::kMailLabel, 'M', 14},
    {5, controls::kSexBox, 'O', 14},
    {6, controls::kBloodTypeLabel, 'S', 6},
    {7, controls::kAgeLabel, 'B', 6},
    {8, controls::kAddressLabel, 'F', 14},
    {9, controls::kPhoneLabel, 'T', 14},
    {10, controls::kMemo1Label, 'D', 14},
    {11, controls::kMemo2Label, 'E', 14},
    {12, controls::kReadingLabel, 'Y', 14},
}};

}  // namespace

std::string MakeLabel(std::string_view text, std::size_t maxBytes, char letter)
{
    std::string label;
    if (text.size() > maxBytes) {
        // For example, a 20-byte title with maxBytes 14 keeps 12 bytes and then gets ".."; with
        // maxBytes below 2, none of the text is kept.
        label = cp932::CharacterPrefix(text, maxBytes >= 2 ? maxBytes - 2 : 0);
        label += "..";
    } else {
        label = text;
    }
    label += "(&";
    label += letter;
    label += ")";
    label += cp932::Literal("：");
    return label;
}

std::string ReplaceCommas(std::string& text)
{
    static const std::string fullWidthComma = cp932::Literal("，");
    std::string replaced;
    replaced.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        // Steps by character length, so only a one-byte ',' is replaced and double-byte characters
        // are copied whole.
        const std::size_t length = cp932::CharLengthAt(text, pos);
        if (length == 1 && text[pos] == ',')
            replaced += fullWidthComma;
        else
            replaced.append(text, pos, length);
        pos += length;
    }
    // The argument is changed in place, and the same text is returned as well.
    text = std::move(replaced);
    return text;
}

std::vector<FormLabel> BuildLabels()
{
    std::vector<FormLabel> labels;
    labels.reserve(kLabelSlots.size());
    for (const LabelSlot& slot : kLabelSlots)
        labels.push_back({slot.control, MakeLabel(FieldLabel(slot.field), slot.maxBytes, slot.letter)});
    return labels;
}

bool IsBlankPerson(const UserRecord& person, const PersonPages& pages)
{
    static const std::string kUnknown = cp932::Literal("不明");
    for (const UserText field : {UserText::Name, UserText::Reading, UserText::Age, UserText::Mail, UserText::Url, UserText::Address,
                                 UserText::Phone, UserText::Memo1, UserText::Memo2})
        if (!person.text(field).empty())
            return false;
    // A blood type of "不明" counts as blank, like an empty one, and a missing memo or shortcut page
    // counts as empty.
    return (person.bloodType().empty() || person.bloodType() == kUnknown) && person.sex() == 0
        && (!pages.memo || pages.memo->empty()) && (!pages.shortcuts || pages.shortcuts->empty());
}

int ReadUserSheetPage()
{
    const int page = ProfileReadInt(kSettingsFile, "user", "page", 0);
    // For example, a stored 3 or −1 gives 0.
    return page >= 0 && page < kUserSheetPages ? page : 0;
}

std::optional<FileError> WriteUserSheetPage(int page)
{
    const std::string value = NumberToText(page);
    const profile::Entry entry[] = {{"user", "page", value}};
    // Only a FileError is caught; any other exception still leaves this function.
    try {
        ProfileWriteEntries(kSettingsFile, entry);
    } catch (const FileError& error) {
        return error;
    }
    return std::nullopt;
}

}  // namespace kavel
