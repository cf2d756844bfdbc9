#include "interchange/vcard_writer.h"

#include "interchange/contact_fields.h"
#include "interchange/vcard_text.h"

namespace kavel::interchange {
namespace {

constexpr std::size_t kLineOctets = 75;

bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Appends `line` folded: no physical line longer than 75 octets, each
// continuation starting with one blank, no cut inside a UTF-8 sequence.
void AppendFolded(std::string& out, std::string_view line)
{
    std::size_t room = kLineOctets;
    while (line.size() > room) {
        std::size_t cut = room;
        // Step back to the start of the character, but never by more than a
        // UTF-8 sequence can be long: bytes that are not UTF-8 are cut anyway.
        while (cut > room - 3 && IsContinuationByte(line[cut]))
            --cut;
        if (IsContinuationByte(line[cut]))
            cut = room;
        out.append(line.substr(0, cut));
        out += "\r\n ";
        line.remove_prefix(cut);
        room = kLineOctets - 1;
    }
    out.append(line);
    out += "\r\n";
}

// Writes each property line straight into the output and folds the few that
// are longer than a line may be.
class CardWriter {
public:
    explicit CardWriter(std::string& out) : m_out(out) {}

    CardWriter& Start(std::string_view nameAndParameters)
    {
        m_lineStart = m_out.size();
        m_out.append(nameAndParameters);
        return *this;
    }
    CardWriter& Raw(std::string_view text)
    {
        m_out.append(text);
        return *this;
    }
    CardWriter& Escaped(std::string_view text)
    {
        AppendEscapedText(m_out, text);
        return *this;
    }
    CardWriter& Component(std::string_view text)
    {
        AppendEscapedComponent(m_out, text);
        return *this;
    }
    CardWriter& EscapedUri(std::string_view text)
    {
        AppendEscapedUri(m_out, text);
        return *this;
    }
    CardWriter& ParamValue(std::string_view text)
    {
        AppendEncodedParamValue(m_out, text);
        return *this;
    }
    void End()
    {
        if (m_out.size() - m_lineStart <= kLineOctets) {
            m_out += "\r\n";
            return;
        }
        const std::string line = m_out.substr(m_lineStart);
        m_out.resize(m_lineStart);
        AppendFolded(m_out, line);
    }

    // A property with a text value, left out when the value is empty.
    void Text(std::string_view name, std::string_view value)
    {
        if (!value.empty())
            Start(name).Raw(":").Escaped(value).End();
    }

private:
    std::string& m_out;
    std::size_t m_lineStart = 0;
};

bool IsCompanyLabel(std::string_view label)
{
    // As the reader labels an ORG it keeps: the name, its types after it.
    return label == "ORG" || label.starts_with("ORG (");
}

void WriteName(CardWriter& card, const Contact& contact, VCardVersion version)
{
    card.Start("FN:").Escaped(FormattedName(contact)).End();
    const NameParts parts = SplitName(contact.name);
    const NameParts reading = SplitReading(contact.reading);
    // SORT-AS lists its parts with commas: a reading that holds one goes
    // only as X-PHONETIC-*, which keeps it whole.
    const bool sortAs = version == VCardVersion::V40 && !reading.family.empty()
                        && contact.reading.find(',') == std::string::npos;
    // 3.0 requires N even when it is empty; 4.0 leaves it out then, unless
    // it carries the reading.
    if (version == VCardVersion::V30 || !parts.family.empty() || !parts.given.empty() || sortAs) {
        card.Start("N");
        if (sortAs) {
            card.Raw(";SORT-AS=\"").ParamValue(reading.family);
            if (!reading.given.empty())
                card.Raw(",").ParamValue(reading.given);
            card.Raw("\"");
        }
        card.Raw(":").Component(parts.family).Raw(";").Component(parts.given).Raw(";;;").End();
    }
    card.Text("X-PHONETIC-LAST-NAME", reading.family);
    card.Text("X-PHONETIC-FIRST-NAME", reading.given);
}

void WriteAddress(CardWriter& card, std::string_view address, VCardVersion version)
{
    if (address.empty())
        return;
    card.Start("ADR");
    // The LABEL parameter is 4.0's; 3.0 readers take the street.
    if (version == VCardVersion::V40)
        card.Raw(";LABEL=\"").ParamValue(address).Raw("\"");
    card.Raw(":;;").Component(address).Raw(";;;;").End();
}

void WriteSex(CardWriter& card, ContactSex sex, VCardVersion version)
{
    if (sex == ContactSex::Unknown)
        return;
    const bool male = sex == ContactSex::Male;
    if (version == VCardVersion::V40)
        card.Start("GENDER:").Raw(male ? "M" : "F").End();
    else
        card.Start("X-GENDER:").Raw(male ? "Male" : "Female").End();
}

void WriteCard(CardWriter& card, const Contact& contact, VCardVersion version)
{
    card.Start("BEGIN:VCARD").End();
    card.Start(version == VCardVersion::V30 ? "VERSION:3.0" : "VERSION:4.0").End();
    WriteName(card, contact, version);
    card.Text("EMAIL", contact.mail);
    if (!contact.url.empty())
        card.Start("URL:").EscapedUri(contact.url).End();
    card.Text("TEL", contact.phone);
    WriteAddress(card, contact.address, version);
    if (!contact.memo1.empty() || !contact.memo2.empty() || !contact.memoPage.empty())
        card.Text("NOTE", ComposeNote({contact.memo1, contact.memo2, contact.memoPage}));
    card.Text("CATEGORIES", contact.group);
    WriteSex(card, contact.sex, version);
    card.Text(kBloodTypeProperty, contact.bloodType);
    card.Text(kAgeProperty, contact.age);
    card.Text("UID", contact.code);
    for (const auto& [label, value] : contact.extras)
        if (!value.empty())
            card.Start(kExtraProperty)
                .Raw(";")
                .Raw(kExtraLabelParameter)
                .Raw("=\"")
                .ParamValue(label)
                .Raw("\":")
                .Escaped(value)
                .End();
    card.Start("END:VCARD").End();
}

}  // namespace

std::string WriteVCards(std::span<const Contact> contacts, VCardVersion version)
{
    // Most cards of an address book take a few hundred bytes.
    constexpr std::size_t kBytesPerCard = 512;
    std::string out;
    out.reserve(contacts.size() * kBytesPerCard);
    CardWriter card(out);
    for (const Contact& contact : contacts)
        WriteCard(card, contact, version);
    return out;
}

std::string FormattedName(const Contact& contact)
{
    if (!contact.name.empty())
        return contact.name;
    if (!contact.mail.empty())
        return contact.mail;
    for (const auto& [label, value] : contact.extras)
        if (IsCompanyLabel(label) && !value.empty())
            return ToOneLine(value);
    return {};
}

}  // namespace kavel::interchange
