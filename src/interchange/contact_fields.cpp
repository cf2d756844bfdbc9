/*
 * Helpers that bring a contact's texts into the shapes Kavel keeps: splitting and joining names in
 * family-first or given-first order, composing an address from vCard parts, reading a sex value,
 * recognising Google's system labels, and forcing texts onto one line. A name counts as
 * family-first when any part holds a Chinese character, kana or Hangul, found by decoding the
 * UTF-8 bytes into code points. Blanks in names are the ASCII space and U+3000, the full-width
 * space.
 */
#include "interchange/contact_fields.h"

#include "interchange/text_encoding.h"

#include <algorithm>
#include <array>

namespace kavel::interchange {
namespace {

constexpr std::string_view kFullWidthSpace = "\u3000";

// A blank in a name: where it is and how many bytes it takes.
struct Blank {
    // npos when the name has no blank.
    std::size_t at = std::string_view::npos;
    std::size_t size = 0;
};

Blank FirstBlank(std::string_view name)
{
    const std::size_t half = name.find(' ');
    const std::size_t full = name.find(kFullWidthSpace);
    if (full == std::string_view::npos || (half != std::string_view::npos && half < full))
        return {half, 1};
    return {full, kFullWidthSpace.size()};
}

Blank LastBlank(std::string_view name)
{
    const std::size_t half = name.rfind(' ');
    const std::size_t full = name.rfind(kFullWidthSpace);
    // The mirror of FirstBlank: whichever blank comes last wins.
    if (full == std::string_view::npos || (half != std::string_view::npos && half > full))
        return {half, 1};
    return {full, kFullWidthSpace.size()};
}

std::string_view TrimNameBlanks(std::string_view name)
{
    while (true) {
        if (name.starts_with(' '))
            name.remove_prefix(1);
        else if (name.starts_with(kFullWidthSpace))
            name.remove_prefix(kFullWidthSpace.size());
        else if (name.ends_with(' '))
            name.remove_suffix(1);
        else if (name.ends_with(kFullWidthSpace))
            name.remove_suffix(kFullWidthSpace.size());
        else
            return name;
    }
}

// Scripts whose names are written family name first: Chinese characters,
// kana and Hangul.
bool IsEastAsian(char32_t c)
{
    return (c >= 0x1100 && c <= 0x11FF)     // Hangul Jamo
           || (c >= 0x2E80 && c <= 0x2FDF)  // CJK and Kangxi radicals
           || (c >= 0x3005 && c <= 0x3007)  // 々 〆 〇
           || (c >= 0x3040 && c <= 0x31FF)  // hiragana, katakana, bopomofo, Hangul letters
           || (c >= 0x3400 && c <= 0x9FFF)  // CJK ideographs
           || (c >= 0xAC00 && c <= 0xD7AF)  // Hangul syllables
           || (c >= 0xF900 && c <= 0xFAFF)  // CJK compatibility ideographs
           || (c >= 0xFF66 && c <= 0xFF9F)  // half-width katakana
           || (c >= 0x20000 && c <= 0x3FFFF);  // CJK ideographs beyond the BMP
}

bool HasEastAsianCharacters(std::string_view utf8)
{
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The length comes from the lead byte alone: below 0x80 one byte, below 0xE0 two, below
        // 0xF0 three, otherwise four.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // A sequence cut off at the end stops the scan, and the text counts as having no East
        // Asian character.
        if (i + length > utf8.size())
            break;
        // Every script of IsEastAsian takes three or four bytes.
        if (length >= 3) {
            // "山" is E5 B1 B1: E5 & 0x0F gives 5, then (5 << 6 | 0x31) << 6 | 0x31 gives 0x5C71,
            // inside the CJK ideograph range.
            char32_t c = lead & (length == 3 ? 0x0F : 0x07);
            for (std::size_t k = 1; k < length; ++k)
                c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
            if (IsEastAsian(c))
                return true;
        }
        i += length;
    }
    return false;
}

bool HasNonAscii(std::string_view text)
{
    // Any byte with the high bit set belongs to a non-ASCII UTF-8 sequence.
    return std::any_of(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0x80) != 0; });
}

}  // namespace

std::string JoinNonEmpty(const std::vector<std::string>& parts, std::string_view glue)
{
    // Empty parts are skipped, so glue is never doubled: {"", "a", "b"} joined with ", " gives "a,
    // b".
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

std::string NameInItsOrder(std::string_view family, std::string_view given, std::string_view middle)
{
    // ("山田", "太郎", "") gives "山田 太郎"; ("Smith", "John", "Q") gives "John Q Smith".
    if (HasEastAsianCharacters(family) || HasEastAsianCharacters(given) || HasEastAsianCharacters(middle))
        return ComposeName(family, given, middle);
    return JoinNonEmpty({std::string(given), std::string(middle), std::string(family)}, " ");
}

namespace {

NameParts SplitNameInOrder(std::string_view name, bool familyFirst)
{
    // A family-first name splits at its first blank, so the rest is the given name; any other name
    // splits at its last blank, so "John Q Smith" gives family "Smith" and given "John Q". With no
    // blank the whole name is the family part.
    const Blank blank = familyFirst ? FirstBlank(name) : LastBlank(name);
    if (blank.at == std::string_view::npos)
        return {std::string(name), {}};
    const std::string_view before = TrimNameBlanks(name.substr(0, blank.at));
    const std::string_view after = TrimNameBlanks(name.substr(blank.at + blank.size));
    if (familyFirst)
        return {std::string(before), std::string(after)};
    return {std::string(after), std::string(before)};
}

}  // namespace

NameParts SplitName(std::string_view name)
{
    name = TrimNameBlanks(name);
    // Trimming comes first, so a leading or trailing blank never becomes the split point.
    return SplitNameInOrder(name, HasEastAsianCharacters(name));
}

NameParts SplitReading(std::string_view reading)
{
    // A reading is always split family first, whatever its script.
    return SplitNameInOrder(TrimNameBlanks(reading), true);
}

std::string* FieldText(Contact& contact, ContactField field)
{
    switch (field) {
    case ContactField::Name: return &contact.name;
    case ContactField::Mail: return &contact.mail;
    case ContactField::Url: return &contact.url;
    case ContactField::Phone: return &contact.phone;
    case ContactField::Address: return &contact.address;
    case ContactField::BloodType: return &contact.bloodType;
    case ContactField::Age: return &contact.age;
    case ContactField::Memo1: return &contact.memo1;
    case ContactField::Memo2: return &contact.memo2;
    case ContactField::MemoPage: return &contact.memoPage;
    case ContactField::Group: return &contact.group;
    case ContactField::Code: return &contact.code;
    case ContactField::Reading: return &contact.reading;
    // Sex is an enum, not a text, so callers must expect null here.
    case ContactField::Sex: return nullptr;
    }
    // Reached only for a value outside the enum.
    return nullptr;
}

std::string ComposeAddress(const AddressParts& parts)
{
    const auto all = {std::string_view(parts.poBox),    std::string_view(parts.extended),
                      std::string_view(parts.street),   std::string_view(parts.locality),
                      std::string_view(parts.region),   std::string_view(parts.postalCode),
                      std::string_view(parts.country)};
    // Any non-ASCII part switches to Japanese order, from the country down, with "〒" before the
    // postal code and region, locality and street run together: 東京都, 千代田区, 1-1 and 100-0001 give
    // "〒100-0001 東京都千代田区1-1". Otherwise the Western order applies, e.g. "1 Main St, Springfield,
    // IL 62701, USA".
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
    // Blanks are trimmed and ASCII is upper-cased first, so " male " and "Male" both match; the
    // Japanese and symbol forms are unchanged by the folding.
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
    // The trimmed label must match one entry exactly, case included.
    return std::find(labels.begin(), labels.end(), TrimBlanks(label)) != labels.end();
}

std::string NormalizeLineBreaks(std::string_view text)
{
    std::string normal;
    normal.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // CRLF and a lone CR each become one LF: "a\r\nb\rc" gives "a\nb\nc".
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
    // Each line break becomes a single space, so "a\r\nb" becomes "a b".
    std::replace(line.begin(), line.end(), '\n', ' ');
    return line;
}

void FitFields(Contact& contact)
{
    // Every text field except the memo page, company included, must be one line; the extras are
    // left as they are.
    for (std::string* field : {&contact.name, &contact.mail, &contact.url, &contact.phone, &contact.address,
                               &contact.bloodType, &contact.age, &contact.memo1, &contact.memo2,
                               &contact.group, &contact.code, &contact.reading, &contact.company})
        if (field->find_first_of("\r\n") != std::string::npos)
            *field = ToOneLine(*field);
    // The memo page keeps its lines, with only the CRs brought to LF.
    if (contact.memoPage.find('\r') != std::string::npos)
        contact.memoPage = NormalizeLineBreaks(contact.memoPage);
}

std::vector<std::string> SplitOn(std::string_view text, std::string_view separator)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        // When no separator is left, found is npos and substr clamps the count to the rest of the
        // text. Empty pieces are kept, so "a,,b" split on "," gives three pieces and an empty text
        // gives one empty piece.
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
    // An empty or all-blank text gives an empty view.
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace kavel::interchange
