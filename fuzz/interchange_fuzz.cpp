// The contact reader over any bytes, as a vCard or a CSV file. Properties:
// it either reads or refuses with ContactFormatError, nothing else; every
// text it hands out is valid UTF-8, and only the memo page holds line breaks
// (LF, never CR); writing what it read as vCard 3.0 or 4.0 and reading that
// again gives the same contacts, field for field (extras and company aside:
// the book keeps them on the memo page; a contact without a name named as its
// card names it; a reading with one blank between its family and given
// name), from a UTF-8 file.

#include "fuzz_support.h"

#include "interchange/contact_fields.h"
#include "interchange/contact_reader.h"
#include "interchange/text_encoding.h"
#include "interchange/vcard_writer.h"

#include <string>

namespace kavel::fuzz {
namespace {

using namespace kavel::interchange;

const std::vector<KavelColumnTitle> kTitles = {
    {"名前", ContactField::Name},       {"グループ名", ContactField::Group},  {"URL", ContactField::Url},
    {"メールアドレス", ContactField::Mail}, {"性別", ContactField::Sex},         {"血液型", ContactField::BloodType},
    {"年齢", ContactField::Age},        {"住所", ContactField::Address},      {"電話", ContactField::Phone},
    {"メモ１", ContactField::Memo1},    {"メモ２", ContactField::Memo2},
};

bool IsOneLine(const std::string& text)
{
    return text.find_first_of("\r\n") == std::string::npos;
}

void CheckTexts(const ContactSource& source)
{
    for (const Contact& contact : source.contacts) {
        for (const std::string* field : {&contact.name, &contact.mail, &contact.url, &contact.phone, &contact.address,
                                         &contact.bloodType, &contact.age, &contact.memo1, &contact.memo2,
                                         &contact.group, &contact.code, &contact.reading, &contact.company}) {
            KAVEL_FUZZ_CHECK(IsValidUtf8(*field));
            KAVEL_FUZZ_CHECK(IsOneLine(*field));
        }
        KAVEL_FUZZ_CHECK(IsValidUtf8(contact.memoPage));
        KAVEL_FUZZ_CHECK(contact.memoPage.find('\r') == std::string::npos);
        for (const auto& [label, value] : contact.extras)
            KAVEL_FUZZ_CHECK(IsValidUtf8(label) && IsValidUtf8(value));
    }
    for (const FieldMapping& mapping : source.mappings)
        KAVEL_FUZZ_CHECK(IsValidUtf8(mapping.source));
    for (const std::string& name : source.unmapped)
        KAVEL_FUZZ_CHECK(IsValidUtf8(name));
}

// A contact without what is not read back as it was: the texts the book keeps
// on the memo page, and a group named myContacts, which a vCard reads as
// Google's label for every contact.
Contact Comparable(Contact contact)
{
    contact.extras.clear();
    contact.company.clear();
    if (TrimBlanks(contact.group) == kGoogleContactsLabel)
        contact.group.clear();
    return contact;
}

// What a card gives back: the contact without its extras, named as its card
// names it, its reading as the parts it was written in.
Contact AsWritten(const Contact& contact)
{
    Contact written = Comparable(contact);
    written.name = FormattedName(contact);
    const NameParts reading = SplitReading(contact.reading);
    written.reading = ComposeName(reading.family, reading.given);
    return written;
}

void CheckRoundTrip(const std::vector<Contact>& contacts)
{
    for (const VCardVersion version : {VCardVersion::V30, VCardVersion::V40}) {
        const ContactSource again = ReadContacts(WriteVCards(contacts, version), {});
        KAVEL_FUZZ_CHECK(again.format == SourceFormat::VCard);
        KAVEL_FUZZ_CHECK(again.encoding == SourceEncoding::Utf8);
        KAVEL_FUZZ_CHECK(again.contacts.size() == contacts.size());
        for (std::size_t i = 0; i < contacts.size(); ++i)
            KAVEL_FUZZ_CHECK(Comparable(again.contacts[i]) == AsWritten(contacts[i]));
    }
}

}  // namespace
}  // namespace kavel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kavel::fuzz;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kavel::interchange::ContactSource source;
    try {
        source = kavel::interchange::ReadContacts(bytes, kTitles);
    } catch (const kavel::interchange::ContactFormatError&) {
        return 0;
    }
    CheckTexts(source);
    if (!source.contacts.empty())
        CheckRoundTrip(source.contacts);
    return 0;
}
