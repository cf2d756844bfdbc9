#include "interchange/contact_fields.h"

#include "interchange/text_encoding.h"

#include <algorithm>
#include <array>

namespace kavel::interchange {
namespace {

constexpr std::string_view kFullWidthSpace = "\u3000";

bool HasNonAscii(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0x80) != 0; });
}

}  // namespace

std::string JoinNonEmpty(const std::vector<std::string>& parts, std::string_view glue)
{
    std::string joined;
    for (const std::string& part : parts) {
        if (part.empty())
            continue;
        if (!joined.empty())
            joined += glue;
        joined += part;
    }
    return joined;
}

std::string ComposeName(std::string_view family, std::string_view given, std::string_view middle)
{
    return JoinNonEmpty({std::string(family), std::string(given), std::string(middle)}, " ");
}

NameParts SplitName(std::string_view name)
{
    const std::size_t half = name.find(' ');
    const std::size_t full = name.find(kFullWidthSpace);
    if (half == std::string_view::npos && full == std::string_view::npos)
        return {std::string(name), {}};
    if (full == std::string_view::npos || (half != std::string_view::npos && half < full))
        return {std::string(name.substr(0, half)), std::string(name.substr(half + 1))};
    return {std::string(name.substr(0, full)), std::string(name.substr(full + kFullWidthSpace.size()))};
}

std::string ComposeAddress(const AddressParts& parts)
{
    const auto all = {std::string_view(parts.poBox),    std::string_view(parts.extended),
                      std::string_view(parts.street),   std::string_view(parts.locality),
                      std::string_view(parts.region),   std::string_view(parts.postalCode),
                      std::string_view(parts.country)};
    if (std::any_of(all.begin(), all.end(), HasNonAscii)) {
        const std::string code = parts.postalCode.empty() ? std::string() : "〒" + parts.postalCode;
        const std::string town = parts.region + parts.locality + parts.street;
        return JoinNonEmpty({parts.country, code, town, parts.extended, parts.poBox}, " ");
    }
    const std::string regionCode = JoinNonEmpty({parts.region, parts.postalCode}, " ");
    return JoinNonEmpty({parts.poBox, parts.extended, parts.street, parts.locality, regionCode, parts.country}, ", ");
}

ContactSex ParseSex(std::string_view text)
{
    const std::string word = AsciiUpper(TrimBlanks(text));
    static constexpr std::array<std::string_view, 5> male = {"M", "MALE", "男", "男性", "♂"};
    static constexpr std::array<std::string_view, 5> female = {"F", "FEMALE", "女", "女性", "♀"};
    if (std::find(male.begin(), male.end(), word) != male.end())
        return ContactSex::Male;
    if (std::find(female.begin(), female.end(), word) != female.end())
        return ContactSex::Female;
    return ContactSex::Unknown;
}

bool IsGoogleSystemLabel(std::string_view label)
{
    // Its current ids, and the names its older exports wrote.
    static constexpr std::array<std::string_view, 6> labels = {
        kGoogleContactsLabel, "starred", "chatBuddies", "blocked", "My Contacts", "Starred in Android"};
    return std::find(labels.begin(), labels.end(), TrimBlanks(label)) != labels.end();
}

std::string NormalizeLineBreaks(std::string_view text)
{
    std::string normal;
    normal.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            normal += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            normal += text[i];
        }
    }
    return normal;
}

std::string ToOneLine(std::string_view text)
{
    std::string line = NormalizeLineBreaks(text);
    std::replace(line.begin(), line.end(), '\n', ' ');
    return line;
}

void FitFields(Contact& contact)
{
    for (std::string* field : {&contact.name, &contact.mail, &contact.url, &contact.phone, &contact.address,
                               &contact.bloodType, &contact.age, &contact.memo1, &contact.memo2,
                               &contact.group, &contact.code, &contact.reading, &contact.company})
        if (field->find_first_of("\r\n") != std::string::npos)
            *field = ToOneLine(*field);
    if (contact.memoPage.find('\r') != std::string::npos)
        contact.memoPage = NormalizeLineBreaks(contact.memoPage);
}

std::vector<std::string> SplitOn(std::string_view text, std::string_view separator)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t found = text.find(separator, start);
        pieces.emplace_back(TrimBlanks(text.substr(start, found - start)));
        if (found == std::string_view::npos)
            break;
        start = found + separator.size();
    }
    return pieces;
}

std::string_view TrimBlanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace kavel::interchange
