#include "interchange/vcard_reader.h"

#include "interchange/contact_fields.h"
#include "interchange/text_encoding.h"
#include "interchange/vcard_text.h"
#include "interchange/vcard_writer.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>

namespace kavel::interchange {
namespace {

bool EqualsNoCase(std::string_view text, std::string_view upper)
{
    return AsciiUpper(TrimBlanks(text)) == upper;
}

// The physical lines of `text`, split at CR LF, LF or a lone CR.
std::vector<std::string_view> PhysicalLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

bool IsFoldedContinuation(std::string_view line)
{
    return !line.empty() && (line.front() == ' ' || line.front() == '\t');
}

bool IsEndLine(std::string_view line)
{
    return EqualsNoCase(line, "END:VCARD");
}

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

// "[group.]NAME;PARAM=value;BARE:value"; nullopt for a line without a colon.
std::optional<Property> ParseLine(std::string_view line, bool caretEscapes)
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
    const Parameter* charset = property.Find("CHARSET");
    const Charset textCharset = charset != nullptr ? CharsetNamed(charset->value) : Charset::Unknown;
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
    void Mapped(const std::string& source, ContactField target)
    {
        if (m_mappedNames.insert(source).second)
            m_mappings.push_back({source, target});
    }
    void Unmapped(const std::string& source)
    {
        if (m_unmappedNames.insert(source).second)
            m_unmapped.push_back(source);
    }
    void MoveInto(ContactSource& source)
    {
        source.mappings = std::move(m_mappings);
        for (std::string& name : m_unmapped)
            if (!m_mappedNames.contains(name))
                source.unmapped.push_back(std::move(name));
    }

private:
    std::vector<FieldMapping> m_mappings;
    std::vector<std::string> m_unmapped;
    std::set<std::string> m_mappedNames;
    std::set<std::string> m_unmappedNames;
};

// One card as its properties arrive, made into a contact at its end.
class CardBuilder {
public:
    CardBuilder(MappingLog& log, bool& usedCp932) : m_log(log), m_usedCp932(usedCp932) {}

    bool IsVersion21() const { return m_version == "2.1"; }

    void Add(const Property& property)
    {
        const std::string& name = property.name;
        if (name == "VERSION") {
            m_version = std::string(TrimBlanks(property.value));
            return;
        }
        if (IsIgnored(name))
            return;
        if (IsPicture(name) || property.IsBinary()) {
            m_log.Unmapped(name);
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
        if (!m_address)
            m_contact.address = m_labelAddress;
        if (!m_categories)
            m_contact.group = m_phoneGroup;
        for (PendingExtra& extra : m_extras) {
            const auto apple = m_appleLabels.find(AsciiUpper(extra.group));
            if (!extra.group.empty() && apple != m_appleLabels.end())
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
    };

    static std::string Part(const std::vector<std::string>& parts, std::size_t index)
    {
        return index < parts.size() ? parts[index] : std::string();
    }

    std::string Decode(const Property& property)
    {
        const std::string bytes = property.IsQuotedPrintable() ? DecodeQuotedPrintable(property.value) : property.value;
        const Parameter* charset = property.Find("CHARSET");
        bool cp932 = false;
        std::string text = DecodeText(bytes, charset ? CharsetNamed(charset->value) : Charset::Unknown, &cp932);
        if (cp932)
            m_usedCp932 = true;
        return text;
    }

    // Fills the field `property` names; false when it has none or the field
    // is already filled.
    bool AddField(const Property& property, const std::string& value)
    {
        const std::string& name = property.name;
        if (name == "FN")
            return Set(name, ContactField::Name, m_formattedName, UnescapeText(value), m_haveFormattedName);
        if (name == "N") {
            m_log.Mapped(name, ContactField::Name);
            if (m_nameParts.empty())
                m_nameParts = SplitValue(value, ';');
            return true;
        }
        if (name == "EMAIL")
            return Set(name, ContactField::Mail, m_contact.mail, UnescapeText(value), m_haveMail);
        if (name == "URL")
            return Set(name, ContactField::Url, m_contact.url, UnescapeText(value), m_haveUrl);
        if (name == "TEL")
            return Set(name, ContactField::Phone, m_contact.phone, PhoneNumber(property, UnescapeText(value)),
                       m_havePhone);
        if (name == "ADR") {
            if (m_address)
                return false;
            const Parameter* label = property.Find("LABEL");
            m_address = true;
            m_log.Mapped(name, ContactField::Address);
            m_contact.address = label != nullptr && !label->value.empty() ? label->value : AddressOf(value);
            return true;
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
        if (name == "UID")
            return Set(name, ContactField::Code, m_contact.code, UnescapeText(value), m_haveCode);
        if (name == kBloodTypeProperty)
            return Set(name, ContactField::BloodType, m_contact.bloodType, UnescapeText(value), m_haveBloodType);
        if (name == kAgeProperty)
            return Set(name, ContactField::Age, m_contact.age, UnescapeText(value), m_haveAge);
        return false;
    }

    bool Set(const std::string& source, ContactField target, std::string& field, std::string value, bool& filled)
    {
        if (filled)
            return false;
        filled = true;
        m_log.Mapped(source, target);
        field = std::move(value);
        return true;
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

    bool AddCategories(const std::string& value)
    {
        std::vector<std::string> names;
        for (std::string& piece : SplitValue(value, ','))
            for (std::string& name : IsVersion21() ? SplitValue(piece, ';') : std::vector<std::string>{piece})
                if (!name.empty())
                    names.push_back(std::move(name));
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

    void AddExtra(const Property& property, const std::string& value)
    {
        const std::string& name = property.name;
        std::string text;
        if (name == "ADR") {
            text = AddressOf(value);
        } else if (name == "N" || name == "ORG" || name == "SOUND") {
            for (const std::string& part : SplitValue(value, ';'))
                if (!part.empty())
                    text += (text.empty() ? "" : " ") + part;
        } else {
            text = UnescapeText(value);
        }
        if (text.empty())
            return;
        m_log.Unmapped(name);
        std::string label = name;
        if (name == kExtraProperty) {
            const Parameter* given = property.Find(std::string(kExtraLabelParameter));
            label = given != nullptr ? given->value : std::string();
        } else if (const std::vector<std::string> types = property.Types(); !types.empty()) {
            label += " (";
            for (std::size_t i = 0; i < types.size(); ++i)
                label += (i > 0 ? "," : "") + types[i];
            label += ')';
        }
        m_extras.push_back({property.group, name, std::move(label), std::move(text)});
    }

    MappingLog& m_log;
    bool& m_usedCp932;
    std::string m_version;
    Contact m_contact;
    std::string m_formattedName;
    std::vector<std::string> m_nameParts;
    std::optional<std::string> m_note;
    std::string m_labelAddress;
    std::string m_phoneGroup;
    std::map<std::string, std::string> m_appleLabels;
    std::vector<PendingExtra> m_extras;
    bool m_haveFormattedName = false;
    bool m_haveMail = false;
    bool m_haveUrl = false;
    bool m_havePhone = false;
    bool m_address = false;
    bool m_categories = false;
    bool m_haveSex = false;
    bool m_haveCode = false;
    bool m_haveBloodType = false;
    bool m_haveAge = false;
};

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

    const std::vector<std::string_view> lines = PhysicalLines(text);
    for (std::size_t i = 0; i < lines.size();) {
        std::string line(lines[i++]);
        while (i < lines.size() && IsFoldedContinuation(lines[i]))
            line.append(lines[i++].substr(1));
        if (TrimBlanks(line).empty())
            continue;
        if (EqualsNoCase(line, "BEGIN:VCARD")) {
            if (card)
                source.contacts.push_back(card->Finish());
            card.emplace(log, usedCp932);
            continue;
        }
        if (IsEndLine(line)) {
            if (card)
                source.contacts.push_back(card->Finish());
            card.reset();
            continue;
        }
        if (!card)
            continue;
        std::optional<Property> property = ParseLine(line, !card->IsVersion21());
        if (!property)
            continue;
        if (property->IsQuotedPrintable()) {
            // A soft line break: "=" at the end of a line joins the next one.
            while (property->value.ends_with('=') && i < lines.size() && !IsEndLine(lines[i])) {
                property->value.pop_back();
                property->value.append(lines[i++]);
            }
        }
        card->Add(*property);
    }
    if (card)
        source.contacts.push_back(card->Finish());

    source.encoding = hadBom ? SourceEncoding::Utf8WithBom : usedCp932 ? SourceEncoding::Cp932 : SourceEncoding::Utf8;
    log.MoveInto(source);
    return source;
}

}  // namespace kavel::interchange
