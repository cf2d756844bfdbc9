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

std::string_view GenderValue(ContactSex sex)
{
    switch (sex) {
    case ContactSex::Male: return "M";
    case ContactSex::Female: return "F";
    default: return "U";
    }
}

void WriteCard(CardWriter& card, const Contact& contact)
{
    card.Start("BEGIN:VCARD").End();
    card.Start("VERSION:4.0").End();
    card.Start("FN:").Escaped(contact.name).End();
    if (!contact.name.empty()) {
        const NameParts parts = SplitName(contact.name);
        card.Start("N:").Escaped(parts.family).Raw(";").Escaped(parts.given).Raw(";;;").End();
    }
    card.Text("EMAIL", contact.mail);
    if (!contact.url.empty())
        card.Start("URL:").EscapedUri(contact.url).End();
    card.Text("TEL", contact.phone);
    if (!contact.address.empty())
        card.Start("ADR;LABEL=\"").ParamValue(contact.address).Raw("\":;;").Escaped(contact.address).Raw(";;;;").End();
    if (!contact.memo1.empty() || !contact.memo2.empty() || !contact.memoPage.empty())
        card.Text("NOTE", ComposeNote({contact.memo1, contact.memo2, contact.memoPage}));
    card.Text("CATEGORIES", contact.group);
    card.Start("GENDER:").Raw(GenderValue(contact.sex)).End();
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

std::string WriteVCards(std::span<const Contact> contacts)
{
    // Most cards of an address book take a few hundred bytes.
    constexpr std::size_t kBytesPerCard = 512;
    std::string out;
    out.reserve(contacts.size() * kBytesPerCard);
    CardWriter card(out);
    for (const Contact& contact : contacts)
        WriteCard(card, contact);
    return out;
}

}  // namespace kavel::interchange
