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

class CardWriter {
public:
    explicit CardWriter(std::string& out) : m_out(out) {}

    void Line(std::string_view line) { AppendFolded(m_out, line); }

    void Text(std::string_view name, std::string_view value)
    {
        if (!value.empty())
            Line(std::string(name) + ':' + EscapeText(value));
    }

private:
    std::string& m_out;
};

std::string_view GenderValue(ContactSex sex)
{
    switch (sex) {
    case ContactSex::Male: return "M";
    case ContactSex::Female: return "F";
    default: return "U";
    }
}

void WriteCard(std::string& out, const Contact& contact)
{
    CardWriter card(out);
    card.Line("BEGIN:VCARD");
    card.Line("VERSION:4.0");
    card.Line("FN:" + EscapeText(contact.name));
    if (!contact.name.empty()) {
        const NameParts parts = SplitName(contact.name);
        card.Line("N:" + EscapeText(parts.family) + ';' + EscapeText(parts.given) + ";;;");
    }
    card.Text("EMAIL", contact.mail);
    if (!contact.url.empty())
        card.Line("URL:" + EscapeUri(contact.url));
    card.Text("TEL", contact.phone);
    if (!contact.address.empty())
        card.Line("ADR;LABEL=\"" + EncodeParamValue(contact.address) + "\":;;" + EscapeText(contact.address)
                  + ";;;;");
    card.Text("NOTE", ComposeNote({contact.memo1, contact.memo2, contact.memoPage}));
    card.Text("CATEGORIES", contact.group);
    card.Line("GENDER:" + std::string(GenderValue(contact.sex)));
    card.Text(kBloodTypeProperty, contact.bloodType);
    card.Text(kAgeProperty, contact.age);
    card.Text("UID", contact.code);
    for (const auto& [label, value] : contact.extras)
        if (!value.empty())
            card.Line(std::string(kExtraProperty) + ';' + std::string(kExtraLabelParameter) + "=\""
                  + EncodeParamValue(label) + "\":" + EscapeText(value));
    card.Line("END:VCARD");
}

}  // namespace

std::string WriteVCards(std::span<const Contact> contacts)
{
    std::string out;
    for (const Contact& contact : contacts)
        WriteCard(out, contact);
    return out;
}

}  // namespace kavel::interchange
