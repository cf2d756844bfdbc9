#include "interchange/vcard_reader.h"

#include "interchange/contact_fields.h"
#include "interchange/text_encoding.h"
#include "interchange/vcard_text.h"
#include "interchange/vcard_writer.h"
#include "platform/cp932.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <optional>
#include <set>

namespace kavel::interchange {
namespace {

// Asked of every line: compares without making a copy.
bool EqualsNoCase(std::string_view text, std::string_view upper)
{
    text = TrimBlanks(text);
    return text.size() == upper.size() && std::equal(text.begin(), text.end(), upper.begin(), [](char a, char b) {
               return (a >= 'a' && a <= 'z' ? static_cast<char>(a - 'a' + 'A') : a) == b;
           });
}

// Drops the CRs that end `line`.
std::string_view WithoutTrailingCr(std::string_view line)
{
    while (line.ends_with('\r'))
        line.remove_suffix(1);
    return line;
}

bool IsFoldedContinuation(std::string_view line)
{
    return !line.empty() && (line.front() == ' ' || line.front() == '\t');
}

bool IsBeginLine(std::string_view line)
{
    return EqualsNoCase(line, "BEGIN:VCARD");
}

bool IsEndLine(std::string_view line)
{
    return EqualsNoCase(line, "END:VCARD");
}

// "NAME:", "NAME;" or "group.NAME..." at the start of `line`.
bool StartsLikeProperty(std::string_view line)
{
    std::size_t length = 0;
    while (length < line.size()) {
        const char c = line[length];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'))
            break;
        ++length;
    }
    return length > 0 && length < line.size() && (line[length] == ':' || line[length] == ';');
}

// The physical lines of a file, split at LF or CR LF. Only a file without
// any LF (an old Mac's) has its lines split at CR: in any other, a lone CR
// is part of the value it stands in.
class PhysicalLines {
public:
    explicit PhysicalLines(std::string_view text)
    {
        const char end = text.find('\n') != std::string_view::npos ? '\n' : '\r';
        m_lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), end)) + 1);
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t found = text.find(end, start);
            if (found == std::string_view::npos)
                found = text.size();
            m_lines.push_back(WithoutTrailingCr(text.substr(start, found - start)));
            start = found + 1;
        }
    }

    bool AtEnd() const { return m_next == m_lines.size(); }
    std::string_view Peek() const { return m_lines[m_next]; }
    std::string_view Take() { return m_lines[m_next++]; }

    // The next line with the folded lines after it (those that start with a
    // blank) joined to it.
    std::string TakeUnfolded()
    {
        std::string line(Take());
        while (!AtEnd() && IsFoldedContinuation(Peek()))
            line.append(Take().substr(1));
        return line;
    }

private:
    std::vector<std::string_view> m_lines;
    std::size_t m_next = 0;
};

struct Parameter {
    std::string name;  // upper case; empty for a bare 2.1 parameter
    std::string value;
};

struct Property {
    std::string group;
    std::string name;  // upper case
    std::vector<Parameter> parameters;
    std::string value;  // as in the file: still encoded and escaped

    const Parameter* Find(std::string_view parameterName) const
    {
        for (const Parameter& parameter : parameters)
            if (parameter.name == parameterName)
                return &parameter;
        return nullptr;
    }
    bool HasBare(std::string_view word) const
    {
        return std::any_of(parameters.begin(), parameters.end(), [&](const Parameter& parameter) {
            return parameter.name.empty() && AsciiUpper(parameter.value) == word;
        });
    }
    std::string Encoding() const
    {
        if (const Parameter* encoding = Find("ENCODING"))
            return AsciiUpper(encoding->value);
        for (const std::string_view bare : {"QUOTED-PRINTABLE", "BASE64"})
            if (HasBare(bare))
                return std::string(bare);
        return {};
    }
    bool IsQuotedPrintable() const { return Encoding() == "QUOTED-PRINTABLE"; }
    bool IsBinary() const
    {
        const std::string encoding = Encoding();
        const Parameter* valueType = Find("VALUE");
        return encoding == "B" || encoding == "BASE64" || (valueType != nullptr && AsciiUpper(valueType->value) == "BINARY");
    }
    // The TYPE values and bare parameters that say what kind of value it is.
    std::vector<std::string> Types() const
    {
        std::vector<std::string> types;
        for (const Parameter& parameter : parameters) {
            if (parameter.name == "TYPE") {
                for (const std::string& type : SplitOn(parameter.value, ","))
                    if (!type.empty())
                        types.push_back(AsciiUpper(type));
            } else if (parameter.name.empty()) {
                const std::string word = AsciiUpper(parameter.value);
                if (word != "QUOTED-PRINTABLE" && word != "BASE64" && word != "8BIT" && word != "7BIT" && !word.empty())
                    types.push_back(word);
            }
        }
        return types;
    }
};

// Positions in `text` of the separators outside double quotes.
std::vector<std::size_t> UnquotedPositions(std::string_view text, char separator)
{
    std::vector<std::size_t> positions;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"')
            quoted = !quoted;
        else if (text[i] == separator && !quoted)
            positions.push_back(i);
    }
    return positions;
}

std::string Unquote(std::string_view value)
{
    value = TrimBlanks(value);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

// The charset a property's CHARSET parameter names, else `cardCharset`.
Charset CharsetOf(const Property& property, Charset cardCharset)
{
    const Parameter* charset = property.Find("CHARSET");
    const Charset named = charset != nullptr ? CharsetNamed(charset->value) : Charset::Unknown;
    return named != Charset::Unknown ? named : cardCharset;
}

// "[group.]NAME;PARAM=value;BARE:value"; nullopt for a line without a colon.
std::optional<Property> ParseLine(std::string_view line, bool caretEscapes, Charset cardCharset)
{
    std::size_t colon = std::string_view::npos;
    bool quoted = false;
    for (std::size_t i = 0; i < line.size() && colon == std::string_view::npos; ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted)
            colon = i;
    }
    if (colon == std::string_view::npos)
        colon = line.find(':');  // an unbalanced quote: take the first colon
    if (colon == std::string_view::npos)
        return std::nullopt;

    const std::string_view head = line.substr(0, colon);
    Property property;
    property.value = std::string(line.substr(colon + 1));
    std::size_t start = 0;
    std::vector<std::size_t> cuts = UnquotedPositions(head, ';');
    cuts.push_back(head.size());
    for (std::size_t index = 0; index < cuts.size(); ++index) {
        const std::string_view part = head.substr(start, cuts[index] - start);
        start = cuts[index] + 1;
        if (index == 0) {
            const std::string name = SanitizeUtf8(TrimBlanks(part));
            const std::size_t dot = name.find('.');
            if (dot != std::string::npos)
                property.group = name.substr(0, dot);
            property.name = AsciiUpper(name.substr(dot == std::string::npos ? 0 : dot + 1));
            continue;
        }
        const std::size_t equals = part.find('=');
        Parameter parameter;
        if (equals == std::string_view::npos) {
            parameter.value = TrimBlanks(part);
        } else {
            parameter.name = AsciiUpper(TrimBlanks(part.substr(0, equals)));
            parameter.value = Unquote(part.substr(equals + 1));
            if (caretEscapes)
                parameter.value = DecodeParamValue(parameter.value);
        }
        property.parameters.push_back(std::move(parameter));
    }
    // Parameter values (an address's LABEL) are text in the value's charset.
    const Charset textCharset = CharsetOf(property, cardCharset);
    for (Parameter& parameter : property.parameters)
        parameter.value = DecodeText(parameter.value, textCharset);
    return property;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string DecodeQuotedPrintable(std::string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '=' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
            bytes += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            bytes += text[i];
        }
    }
    return bytes;
}

// Apple's "_$!<HomePage>!$_" as "HomePage"; a label of the user's own as it is.
std::string AppleLabel(std::string_view label)
{
    if (label.starts_with("_$!<") && label.ends_with(">!$_") && label.size() >= 8)
        return std::string(label.substr(4, label.size() - 8));
    return std::string(label);
}

bool IsIgnored(std::string_view name)
{
    // What a program or a phone records about its own copy: ids, versions,
    // Apple's address layout code, a phone's group number.
    static constexpr std::array<std::string_view, 13> names = {
        "VERSION", "PRODID", "REV", "CLIENTPIDMAP", "PROFILE", "SOURCE", "NAME", "KIND",
        "X-ABUID", "X-ABADR", "X-ABSHOWAS", "X-IRMC-LUID", "X-GNO"};
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool IsPicture(std::string_view name)
{
    return name == "PHOTO" || name == "LOGO" || name == "KEY";
}

// Which source went to which field, and which to none: each name once, in
// the order of the file.
class MappingLog {
public:
    void Mapped(std::string_view source, ContactField target)
    {
        if (!m_mappedNames.contains(source)) {
            m_mappedNames.emplace(source);
            m_mappings.push_back({std::string(source), target});
        }
    }
    void Unmapped(std::string_view source) { Note(source, m_unmapped, m_unmappedNames); }
    void LeftOut(std::string_view source) { Note(source, m_leftOut, m_leftOutNames); }
    void MoveInto(ContactSource& source)
    {
        source.mappings = std::move(m_mappings);
        for (std::string& name : m_unmapped)
            if (!m_mappedNames.contains(name))
                source.unmapped.push_back(std::move(name));
        for (std::string& name : m_leftOut)
            if (!m_mappedNames.contains(name))
                source.leftOut.push_back(std::move(name));
    }

private:
    using NameSet = std::set<std::string, std::less<>>;

    static void Note(std::string_view source, std::vector<std::string>& names, NameSet& seen)
    {
        if (!seen.contains(source)) {
            seen.emplace(source);
            names.emplace_back(source);
        }
    }

    std::vector<FieldMapping> m_mappings;
    std::vector<std::string> m_unmapped;
    std::vector<std::string> m_leftOut;
    NameSet m_mappedNames;
    NameSet m_unmappedNames;
    NameSet m_leftOutNames;
};

// Above every PREF a 4.0 card may give (1 to 100): the rank of a value that
// is not marked preferred.
constexpr int kNotPreferred = 101;

// How much the card prefers the value: 4.0's PREF=n, or 1 for the PREF of
// 2.1 and 3.0 (a bare parameter or a TYPE, among `types`), kNotPreferred for
// none.
int PreferenceRank(const Property& property, const std::vector<std::string>& types)
{
    if (const Parameter* pref = property.Find("PREF")) {
        const std::string_view text = TrimBlanks(pref->value);
        int rank = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rank);
        const bool number = error == std::errc() && end == text.data() + text.size();
        return number && rank >= 1 && rank < kNotPreferred ? rank : 1;
    }
    return std::find(types.begin(), types.end(), "PREF") != types.end() ? 1 : kNotPreferred;
}

// Where the reading of the name comes from, the most telling first: 4.0's
// SORT-AS of N, Apple's, Google's and Android's X-PHONETIC-* names, 3.0's
// SORT-STRING, a Japanese phone's SOUND;X-IRMC-N.
enum ReadingSource : std::size_t { kSortAs, kPhoneticNames, kSortString, kIrmcSound, kReadingSources };

// One card as its properties arrive, made into a contact at its end.
class CardBuilder {
public:
    CardBuilder(MappingLog& log, bool& usedCp932) : m_log(log), m_usedCp932(usedCp932) {}

    bool IsVersion21() const { return m_version == "2.1"; }
    // A 4.0 card is UTF-8 by definition; older ones say nothing, and phones
    // write them in Shift_JIS as often as in UTF-8.
    Charset CardCharset() const { return m_version == "4.0" ? Charset::Utf8 : Charset::Unknown; }

    void MarkDamaged() { m_damaged = true; }
    bool IsDamaged() const { return m_damaged; }

    void Add(const Property& property)
    {
        const std::string_view name = property.name;
        if (name == "VERSION") {
            m_version = std::string(TrimBlanks(property.value));
            return;
        }
        if (IsIgnored(name))
            return;
        if (IsPicture(name) || property.IsBinary()) {
            m_log.LeftOut(name);
            return;
        }
        const std::string value = Decode(property);
        if (name == "X-ABLABEL") {
            if (!property.group.empty())
                m_appleLabels[AsciiUpper(property.group)] = AppleLabel(UnescapeText(value));
            return;
        }
        if (!AddField(property, value))
            AddExtra(property, value);
    }

    Contact Finish()
    {
        m_contact.name = !m_formattedName.empty() ? m_formattedName
                         : m_nameParts.empty()   ? std::string()
                                                 : ComposeName(Part(m_nameParts, 0), Part(m_nameParts, 1),
                                                               Part(m_nameParts, 2));
        if (m_note) {
            Memos memos = SplitNote(NormalizeLineBreaks(*m_note));
            m_contact.memo1 = std::move(memos.memo1);
            m_contact.memo2 = std::move(memos.memo2);
            m_contact.memoPage = std::move(memos.page);
        }
        ChoosePreferred();
        if (m_contact.address.empty())
            m_contact.address = m_labelAddress;
        if (!m_categories)
            m_contact.group = m_phoneGroup;
        ChooseReading();
        for (PendingExtra& extra : m_extras) {
            if (extra.chosen)
                continue;
            const auto apple = m_appleLabels.find(AsciiUpper(extra.group));
            if (!extra.group.empty() && apple != m_appleLabels.end() && !apple->second.empty())
                extra.label = extra.name + " (" + apple->second + ")";
            m_contact.extras.emplace_back(std::move(extra.label), std::move(extra.value));
        }
        FitFields(m_contact);
        return std::move(m_contact);
    }

private:
    struct PendingExtra {
        std::string group;
        std::string name;
        std::string label;
        std::string value;
        // A mail address, URL, phone number or address: the field it fills
        // when the card prefers it to the others of its kind.
        std::string Contact::*field = nullptr;
        int rank = kNotPreferred;
        bool chosen = false;
    };
    // A reading and, for when another one is taken, the extras that keep it.
    struct Reading {
        std::string text;
        std::vector<std::pair<std::string, std::string>> extras;
    };

    static std::string Part(const std::vector<std::string>& parts, std::size_t index)
    {
        return index < parts.size() ? parts[index] : std::string();
    }

    // The non-empty parts of a structured value, one blank between them.
    static std::string JoinedParts(std::string_view value)
    {
        return JoinNonEmpty(SplitValue(value, ';'), " ");
    }

    std::string Decode(const Property& property)
    {
        const std::string bytes = property.IsQuotedPrintable() ? DecodeQuotedPrintable(property.value) : property.value;
        bool cp932 = false;
        std::string text = DecodeText(bytes, CharsetOf(property, CardCharset()), &cp932);
        if (cp932)
            m_usedCp932 = true;
        return text;
    }

    // Fills the field `property` names; false when it has none or the field
    // is already filled.
    bool AddField(const Property& property, const std::string& value)
    {
        const std::string_view name = property.name;
        if (name == "FN")
            return Set(name, ContactField::Name, m_formattedName, UnescapeText(value), m_haveFormattedName);
        if (name == "N") {
            m_log.Mapped(name, ContactField::Name);
            if (m_nameParts.empty()) {
                m_nameParts = SplitValue(value, ';');
                if (const Parameter* sortAs = property.Find("SORT-AS"))
                    AddReading(kSortAs, "N;SORT-AS", JoinNonEmpty(SplitOn(sortAs->value, ","), " "));
            }
            return true;
        }
        if (name == "EMAIL")
            return AddCandidate(property, ContactField::Mail, &Contact::mail, UnescapeText(value));
        if (name == "URL")
            return AddCandidate(property, ContactField::Url, &Contact::url, UnescapeText(value));
        if (name == "TEL")
            return AddCandidate(property, ContactField::Phone, &Contact::phone,
                                PhoneNumber(property, UnescapeText(value)));
        if (name == "ADR") {
            const Parameter* label = property.Find("LABEL");
            return AddCandidate(property, ContactField::Address, &Contact::address,
                                label != nullptr && !label->value.empty() ? label->value : AddressOf(value));
        }
        if (name == "LABEL") {
            m_log.Mapped(name, ContactField::Address);
            if (m_labelAddress.empty())
                m_labelAddress = UnescapeText(value);
            return true;
        }
        if (name == "NOTE") {
            if (m_note)
                return false;
            m_log.Mapped(name, ContactField::MemoPage);
            m_note = UnescapeText(value);
            return true;
        }
        if (name == "CATEGORIES")
            return AddCategories(value);
        if (name == "X-GN") {
            m_log.Mapped(name, ContactField::Group);
            if (m_phoneGroup.empty())
                m_phoneGroup = UnescapeText(value);
            return true;
        }
        if (name == "GENDER" || name == "X-GENDER" || name == "X-SEX") {
            if (m_haveSex)
                return false;
            m_haveSex = true;
            m_log.Mapped(name, ContactField::Sex);
            m_contact.sex = ParseSex(Part(SplitValue(value, ';'), 0));
            return true;
        }
        if (name == "ORG") {
            if (m_haveCompany)
                return false;
            m_haveCompany = true;
            m_log.Unmapped(name);
            m_contact.company = JoinedParts(value);
            return true;
        }
        if (name == "SORT-STRING")
            return AddReading(kSortString, name, UnescapeText(value));
        if (name == "SOUND" && HasType(property, "X-IRMC-N"))
            return AddReading(kIrmcSound, name, JoinedParts(value));
        if (name == "X-PHONETIC-LAST-NAME" || name == "X-PHONETIC-FIRST-NAME" || name == "X-PHONETIC-MIDDLE-NAME")
            return AddPhoneticName(name, UnescapeText(value));
        if (name == "UID")
            return Set(name, ContactField::Code, m_contact.code, UnescapeText(value), m_haveCode);
        if (name == kBloodTypeProperty)
            return Set(name, ContactField::BloodType, m_contact.bloodType, UnescapeText(value), m_haveBloodType);
        if (name == kAgeProperty)
            return Set(name, ContactField::Age, m_contact.age, UnescapeText(value), m_haveAge);
        return false;
    }

    bool Set(std::string_view source, ContactField target, std::string& field, std::string value, bool& filled)
    {
        if (filled)
            return false;
        filled = true;
        m_log.Mapped(source, target);
        field = std::move(value);
        return true;
    }

    static bool HasType(const Property& property, std::string_view type)
    {
        const std::vector<std::string> types = property.Types();
        return std::find(types.begin(), types.end(), type) != types.end();
    }

    // A number given as a URI ("tel:+81-3-...") without its scheme.
    static std::string PhoneNumber(const Property& property, std::string number)
    {
        const Parameter* valueType = property.Find("VALUE");
        if (valueType != nullptr && AsciiUpper(valueType->value) == "URI" && AsciiUpper(number.substr(0, 4)) == "TEL:")
            number.erase(0, 4);
        return number;
    }

    static std::string AddressOf(std::string_view value)
    {
        const std::vector<std::string> parts = SplitValue(value, ';');
        return ComposeAddress({Part(parts, 0), Part(parts, 1), Part(parts, 2), Part(parts, 3), Part(parts, 4),
                               Part(parts, 5), Part(parts, 6)});
    }

    // One of several values of a kind, of which the card's preferred one
    // fills the field and the others are kept as extras.
    bool AddCandidate(const Property& property, ContactField target, std::string Contact::*field, std::string value)
    {
        m_log.Mapped(property.name, target);
        if (value.empty())
            return true;
        const std::vector<std::string> types = property.Types();
        PendingExtra extra = ExtraOf(property, types, std::move(value));
        extra.field = field;
        extra.rank = PreferenceRank(property, types);
        m_extras.push_back(std::move(extra));
        return true;
    }

    // The lowest rank wins, the first of equal ones.
    void ChoosePreferred()
    {
        for (std::string Contact::*field : {&Contact::mail, &Contact::url, &Contact::phone, &Contact::address}) {
            PendingExtra* best = nullptr;
            for (PendingExtra& extra : m_extras)
                if (extra.field == field && (best == nullptr || extra.rank < best->rank))
                    best = &extra;
            if (best != nullptr) {
                best->chosen = true;
                m_contact.*field = std::move(best->value);
            }
        }
    }

    bool AddReading(ReadingSource source, std::string_view name, std::string text)
    {
        Reading& reading = m_readings[source];
        if (!reading.extras.empty())
            return false;
        m_log.Mapped(name, ContactField::Reading);
        if (!text.empty()) {
            reading.text = text;
            reading.extras.emplace_back(name, std::move(text));
        }
        return true;
    }

    // The first of each of the family, given and middle names' readings.
    bool AddPhoneticName(std::string_view name, std::string text)
    {
        const std::size_t part = name == "X-PHONETIC-LAST-NAME" ? 0 : name == "X-PHONETIC-FIRST-NAME" ? 1 : 2;
        if (!m_phoneticParts[part].empty())
            return false;
        m_log.Mapped(name, ContactField::Reading);
        if (!text.empty()) {
            m_phoneticParts[part] = text;
            m_readings[kPhoneticNames].extras.emplace_back(name, std::move(text));
        }
        return true;
    }

    // The reading from the most telling source; a different one from another
    // source stays as its extras.
    void ChooseReading()
    {
        m_readings[kPhoneticNames].text = ComposeName(m_phoneticParts[0], m_phoneticParts[1], m_phoneticParts[2]);
        for (Reading& reading : m_readings) {
            if (reading.text.empty())
                continue;
            if (m_contact.reading.empty())
                m_contact.reading = reading.text;
            else if (reading.text != m_contact.reading)
                for (auto& [label, value] : reading.extras)
                    m_extras.push_back({{}, label, label, std::move(value)});
        }
    }

    // The first label is the group. A card from Google has myContacts among
    // its labels: there, Google's own labels are no groups.
    bool AddCategories(const std::string& value)
    {
        std::vector<std::string> names;
        for (std::string& piece : SplitValue(value, ','))
            for (std::string& name : IsVersion21() ? SplitValue(piece, ';') : std::vector<std::string>{piece})
                if (!TrimBlanks(name).empty())
                    names.push_back(std::move(name));
        if (std::any_of(names.begin(), names.end(), [](const std::string& name) {
                return TrimBlanks(name) == kGoogleContactsLabel;
            }))
            std::erase_if(names, [](const std::string& name) { return IsGoogleSystemLabel(name); });
        if (names.empty())
            return true;
        m_log.Mapped("CATEGORIES", ContactField::Group);
        std::size_t first = 0;
        if (!m_categories) {
            m_categories = true;
            m_contact.group = names.front();
            first = 1;
        }
        const std::string rest = JoinNonEmpty({names.begin() + static_cast<std::ptrdiff_t>(first), names.end()}, ", ");
        if (!rest.empty())
            m_extras.push_back({{}, "CATEGORIES", "CATEGORIES", rest});
        return true;
    }

    // The extra that keeps `text`, labelled with the property's name and
    // `types` (or the label Kavel's own extras carry).
    static PendingExtra ExtraOf(const Property& property, const std::vector<std::string>& types, std::string text)
    {
        const std::string& name = property.name;
        std::string label = name;
        if (name == kExtraProperty) {
            const Parameter* given = property.Find(std::string(kExtraLabelParameter));
            label = given != nullptr ? given->value : std::string();
        } else if (!types.empty()) {
            label += " (";
            for (std::size_t i = 0; i < types.size(); ++i)
                label += (i > 0 ? "," : "") + types[i];
            label += ')';
        }
        return {property.group, name, std::move(label), std::move(text)};
    }

    void AddExtra(const Property& property, const std::string& value)
    {
        const std::string& name = property.name;
        std::string text;
        if (name == "ADR")
            text = AddressOf(value);
        else if (name == "N" || name == "ORG" || name == "SOUND")
            text = JoinedParts(value);
        else
            text = UnescapeText(value);
        if (text.empty())
            return;
        m_log.Unmapped(name);
        m_extras.push_back(ExtraOf(property, property.Types(), std::move(text)));
    }

    MappingLog& m_log;
    bool& m_usedCp932;
    std::string m_version;
    bool m_damaged = false;
    Contact m_contact;
    std::string m_formattedName;
    std::vector<std::string> m_nameParts;
    std::optional<std::string> m_note;
    std::string m_labelAddress;
    std::string m_phoneGroup;
    std::map<std::string, std::string> m_appleLabels;
    std::vector<PendingExtra> m_extras;
    std::array<Reading, kReadingSources> m_readings;
    std::array<std::string, 3> m_phoneticParts;  // family, given, middle
    bool m_haveFormattedName = false;
    bool m_categories = false;
    bool m_haveSex = false;
    bool m_haveCompany = false;
    bool m_haveCode = false;
    bool m_haveBloodType = false;
    bool m_haveAge = false;
};

// True when `value` ends in a backslash that escapes nothing in it, read as
// `charset` decodes it: the 0x5C that ends "ソ" in Shift_JIS is no backslash.
bool EndsInLoneBackslash(std::string_view value, Charset charset)
{
    if (!value.ends_with('\\'))
        return false;
    if (charset == Charset::Unknown)
        charset = IsValidUtf8(value) ? Charset::Utf8 : Charset::Cp932;
    std::size_t backslashes = 0;
    if (charset == Charset::Cp932) {
        for (std::size_t pos = 0; pos < value.size();) {
            const std::size_t length = cp932::CharLengthAt(value, pos);
            backslashes = length == 1 && value[pos] == '\\' ? backslashes + 1 : 0;
            pos += length;
        }
    } else {
        while (backslashes < value.size() && value[value.size() - 1 - backslashes] == '\\')
            ++backslashes;
    }
    return backslashes % 2 == 1;
}

// A 2.1 picture's base64 lines need not be folded: they go on up to a blank
// line. Whatever is no property of its own before it belongs to the picture.
void SkipBinaryLines(PhysicalLines& lines)
{
    while (!lines.AtEnd() && !TrimBlanks(lines.Peek()).empty() && !IsBeginLine(lines.Peek())
           && !IsEndLine(lines.Peek()) && !StartsLikeProperty(lines.Peek()))
        lines.Take();
}

// Quoted-printable soft line breaks: "=" at the end of a line joins the next
// one, but never a line that begins or ends a card. A break left open
// damages the card.
void JoinSoftLineBreaks(Property& property, PhysicalLines& lines, CardBuilder& card)
{
    std::string& value = property.value;
    while (value.ends_with('=') && !lines.AtEnd() && !IsBeginLine(lines.Peek()) && !IsEndLine(lines.Peek())) {
        value.pop_back();
        value.append(lines.Take());
    }
    if (value.ends_with('='))
        card.MarkDamaged();
}

// Some 2.1 writers end a line of a value with a backslash and go on on the
// next line, the line break being part of the value. The next line goes on
// the value when it is no property of its own.
void JoinBackslashLines(Property& property, PhysicalLines& lines, const CardBuilder& card)
{
    std::string& value = property.value;
    while (EndsInLoneBackslash(value, CharsetOf(property, card.CardCharset())) && !lines.AtEnd()) {
        const std::string_view next = lines.Peek();
        if (TrimBlanks(next).empty() || IsBeginLine(next) || IsEndLine(next) || StartsLikeProperty(next))
            break;
        value.back() = '\n';
        value.append(lines.TakeUnfolded());
    }
}

}  // namespace

bool LooksLikeVCard(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos)
        return false;
    const std::string_view head = text.substr(start, 11);
    return AsciiUpper(head) == "BEGIN:VCARD";
}

ContactSource ReadVCards(std::string_view text, bool hadBom)
{
    ContactSource source;
    source.format = SourceFormat::VCard;
    MappingLog log;
    bool usedCp932 = false;
    std::optional<CardBuilder> card;
    const auto finish = [&] {
        if (card->IsDamaged())
            ++source.damagedCards;
        source.contacts.push_back(card->Finish());
        card.reset();
    };

    PhysicalLines lines(text);
    while (!lines.AtEnd()) {
        const std::string line = lines.TakeUnfolded();
        if (TrimBlanks(line).empty())
            continue;
        if (IsBeginLine(line)) {
            if (card) {
                card->MarkDamaged();  // it never ended
                finish();
            }
            card.emplace(log, usedCp932);
            continue;
        }
        if (!card)
            continue;
        if (IsEndLine(line)) {
            finish();
            continue;
        }
        std::optional<Property> property = ParseLine(line, !card->IsVersion21(), card->CardCharset());
        if (!property) {
            card->MarkDamaged();
            continue;
        }
        if (property->IsBinary())
            SkipBinaryLines(lines);
        else if (property->IsQuotedPrintable())
            JoinSoftLineBreaks(*property, lines, *card);
        else if (card->IsVersion21())
            JoinBackslashLines(*property, lines, *card);
        card->Add(*property);
    }
    if (card) {
        card->MarkDamaged();
        finish();
    }

    source.encoding = hadBom ? SourceEncoding::Utf8WithBom : usedCp932 ? SourceEncoding::Cp932 : SourceEncoding::Utf8;
    log.MoveInto(source);
    return source;
}

}  // namespace kavel::interchange
