/*
 * Converts between the book's CP932 person records and UTF-8 interchange contacts. ContactOfPerson
 * decodes each text with one Decoder, which drops what does not decode and counts the fields
 * affected. PersonOfContact works the other way. It encodes each text with EncodeWithMarks and
 * lists those CP932 cannot hold whole. It then makes the text fit one record field with
 * RecordSafeText and cuts it to the field's limit, keeping the rest for the memo page. Last it
 * builds the memo page from the contact's memo page, company, extras and those rests, and passes
 * it through MemoSafeText. ColumnOf maps fields to the list's column numbers, from which
 * KavelColumnTitles and FieldDisplayName take their titles.
 */
#include "import/person_contact.h"

#include "document/field_titles.h"
#include "document/group_entries.h"
#include "platform/cp932.h"
#include "window_rules/list_columns.h"
#include "window_rules/user_form.h"

#include <array>
#include <optional>
#include <utility>

namespace kavel {

using interchange::Contact;
using interchange::ContactField;
using interchange::ContactSex;

namespace {

// Decoder counts each occurrence of this sequence in cp932::ToUtf8's output as bytes that did not
// decode.
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// The list's field number of the fields that have a column.
std::optional<int> ColumnOf(ContactField field)
{
    // Numbers 1 to 11 follow the list's column order; the reading has its own number, and the memo
    // page and code have no column.
    switch (field) {
    case ContactField::Name: return 1;
    case ContactField::Group: return 2;
    case ContactField::Url: return 3;
    case ContactField::Mail: return 4;
    case ContactField::Sex: return 5;
    case ContactField::BloodType: return 6;
    case ContactField::Age: return 7;
    case ContactField::Address: return 8;
    case ContactField::Phone: return 9;
    case ContactField::Memo1: return 10;
    case ContactField::Memo2: return 11;
    case ContactField::Reading: return kReadingField;
    case ContactField::MemoPage:
    case ContactField::Code: return std::nullopt;
    }
    return std::nullopt;
}

// Decodes a person's text for export, leaving out what does not decode.
class Decoder {
public:
    std::string operator()(std::string_view cp932)
    {
        std::string utf8 = cp932::ToUtf8(cp932);
        // A text with no mark is returned as decoded.
        if (utf8.find(kReplacementCharacter) == std::string::npos)
            return utf8;
        // Counted once per field, not per lost character: a field with three bad spots adds 1.
        ++m_undecodable;
        std::string kept;
        for (std::size_t pos = 0; pos < utf8.size();) {
            const std::size_t found = utf8.find(kReplacementCharacter, pos);
            // Appends the stretch up to the next mark, or the rest when none is left. For "a",
            // mark, "b", mark the passes keep "a" and then "b", giving "ab".
            kept.append(utf8, pos, found == std::string::npos ? std::string::npos : found - pos);
            if (found == std::string::npos)
                break;
            pos = found + kReplacementCharacter.size();
        }
        return kept;
    }

    int undecodable() const { return m_undecodable; }

private:
    int m_undecodable = 0;
};

std::size_t Utf8Length(unsigned char lead)
{
    // The length implied by a lead byte: 0xF0–0xF7 gives 4, 0xE0–0xEF 3 and 0xC0–0xDF 2.
    // Continuation bytes, ASCII and 0xF8–0xFF give 1, so the walk always moves on.
    if (lead >= 0xF0 && lead <= 0xF7)
        return 4;
    if (lead >= 0xE0)
        return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

// The CP932 bytes of `utf8` with "〓" for every character CP932 cannot
// hold; false in `whole` when there was one.
std::string EncodeWithMarks(std::string_view utf8, bool& whole)
{
    // The whole text is tried first; the walk by characters runs only when that fails.
    cp932::Encoded encoded = cp932::FromUtf8(utf8);
    whole = encoded.ok();
    if (whole)
        return std::move(encoded.bytes);
    std::string bytes;
    for (std::size_t pos = 0; pos < utf8.size();) {
        // The clamp keeps a sequence cut short at the end of the text from reading past it.
        const std::size_t length = std::min(Utf8Length(static_cast<unsigned char>(utf8[pos])), utf8.size() - pos);
        const cp932::Encoded one = cp932::FromUtf8(utf8.substr(pos, length));
        // Each character that fails alone becomes one mark: for three characters where only the
        // middle one is missing from CP932, the result is the first's bytes, the mark, then the
        // third's bytes.
        bytes += one.ok() ? one.bytes : std::string(kGetaMark);
        pos += length;
    }
    return bytes;
}

// The label of the company, which the book keeps on the memo page.
constexpr std::string_view kCompanyLabel = "会社：";

// The name a contact is listed by: its own, else its company's, else its
// mail address.
const std::string& ListedName(const Contact& contact)
{
    if (!contact.name.empty())
        return contact.name;
    // With name, company and mail all empty this gives the empty mail. The result refers into
    // `contact` and lives only as long as it does.
    return contact.company.empty() ? contact.mail : contact.company;
}

// Turns every line break of a memo text into CR LF, the memo box's.
std::string MemoLines(std::string_view text)
{
    std::string lines;
    lines.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        const char ch = text[pos];
        // The CR of a CR LF is skipped so its LF alone writes the pair: "a\r\nb", "a\rb" and
        // "a\nb" all become "a\r\nb".
        if (ch == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n')
            continue;
        if (ch == '\r' || ch == '\n')
            lines += "\r\n";
        else if (ch != '\0')
            lines += ch;
    }
    return lines;
}

// The memo box's CR LF line breaks as the LF of a contact's memo page.
std::string LfLines(std::string_view boxText)
{
    std::string lines;
    lines.reserve(boxText.size());
    for (std::size_t pos = 0; pos < boxText.size(); ++pos)
        if (!(boxText[pos] == '\r' && pos + 1 < boxText.size() && boxText[pos + 1] == '\n'))
            lines += boxText[pos];
    return lines;
}

}  // namespace

Contact ContactOfPerson(const UserRecord& person, std::string_view groupName, std::string_view memo,
                        int& undecodableFields)
{
    // One Decoder for every field, so its count covers the whole person.
    Decoder decode;
    Contact contact;
    contact.name = decode(person.name());
    contact.mail = decode(person.mail());
    contact.url = decode(person.url());
    contact.phone = decode(person.phone());
    contact.address = decode(person.address());
    contact.bloodType = decode(person.bloodType());
    contact.age = decode(person.age());
    contact.memo1 = decode(person.memo1());
    contact.memo2 = decode(person.memo2());
    contact.reading = decode(person.reading());
    contact.memoPage = LfLines(decode(memo));
    // 1 is male, 2 female, any other value unknown.
    contact.sex = person.sex() == 1 ? ContactSex::Male : person.sex() == 2 ? ContactSex::Female : ContactSex::Unknown;
    // The group name is used only when the person has a group code; otherwise `groupName` is
    // ignored.
    if (!person.groupCode().empty())
        contact.group = decode(groupName);
    contact.code = decode(person.code());
    undecodableFields += decode.undecodable();
    return contact;
}

ImportedPerson PersonOfContact(const Contact& contact)
{
    ImportedPerson person;
    // Records the text as the file had it whenever a mark was needed, and returns the marked bytes
    // either way.
    const auto encode = [&](ContactField field, std::string_view utf8) {
        bool whole = true;
        std::string bytes = EncodeWithMarks(utf8, whole);
        if (!whole)
            person.unheld.push_back({field, std::string(utf8)});
        return bytes;
    };
    // The rests of the texts cut to fit, labelled, for the memo page.
    std::vector<std::string> rests;
    const auto fit = [&](ContactField field, std::string text, std::size_t limit) {
        // The limit counts bytes; a text within it is kept untouched.
        if (text.size() <= limit)
            return text;
        // `kept` is the length of the prefix cp932::CharacterPrefix gives for the limit, and
        // movedBytes the rest: a 110-byte text with a 100-byte prefix moves 10 bytes.
        const std::size_t kept = cp932::CharacterPrefix(text, limit).size();
        person.cut.push_back({field, text.size() - kept});
        // The rest is prefixed with the field's name and "（続き）: " so the memo page tells whose
        // text it continues.
        const cp932::Encoded label = cp932::FromUtf8(FieldDisplayName(field) + "（続き）: ");
        rests.push_back(label.bytes + text.substr(kept));
        text.resize(kept);
        return text;
    };
    std::array<std::string, kUserTextCount> texts;
    const auto set = [&](UserText text, ContactField field, const std::string& utf8) {
        // Encode, then make the text record-fit, then cut. The limit therefore applies to the
        // bytes stored, including each comma widened to the two-byte "，".
        texts[static_cast<std::size_t>(text)] = fit(field, RecordSafeText(encode(field, utf8)), kMaxFieldBytes);
    };
    set(UserText::Name, ContactField::Name, ListedName(contact));
    set(UserText::Reading, ContactField::Reading, contact.reading);
    set(UserText::BloodType, ContactField::BloodType, contact.bloodType);
    set(UserText::Mail, ContactField::Mail, contact.mail);
    set(UserText::Url, ContactField::Url, contact.url);
    set(UserText::Age, ContactField::Age, contact.age);
    set(UserText::Address, ContactField::Address, contact.address);
    set(UserText::Phone, ContactField::Phone, contact.phone);
    set(UserText::Memo1, ContactField::Memo1, contact.memo1);
    set(UserText::Memo2, ContactField::Memo2, contact.memo2);
    // The texts are indexed by UserText; those never set stay empty, the code and group code among
    // them.
    std::array<std::string_view, kUserTextCount> views;
    for (std::size_t text = 0; text < kUserTextCount; ++text)
        views[text] = texts[text];
    person.record = UserRecord(views, static_cast<int>(contact.sex));
    // The group name goes the same way with the group's own limit, and a cut rest of it joins the
    // others on the memo page.
    person.groupName = fit(ContactField::Group, RecordSafeText(encode(ContactField::Group, contact.group)),
                           static_cast<std::size_t>(kMaxGroupNameBytes));

    // The memo page is encoded but not made record-fit: its line breaks stay until MemoSafeText.
    std::string memo = encode(ContactField::MemoPage, contact.memoPage);
    const auto addLine = [&](ContactField field, const std::string& line) {
        // An LF goes in only when the memo does not already end a line, so no empty lines are
        // added; MemoSafeText later turns it into CR LF.
        if (!memo.empty() && !memo.ends_with('\n'))
            memo += '\n';
        memo += encode(field, line);
    };
    if (!contact.company.empty())
        addLine(ContactField::MemoPage, std::string(kCompanyLabel) + contact.company);
    for (const auto& [label, value] : contact.extras)
        addLine(ContactField::MemoPage, label + ": " + value);
    // The rests of the cut texts are CP932 already.
    for (const std::string& rest : rests) {
        // The rests are appended as they are, since they went through encode already.
        if (!memo.empty() && !memo.ends_with('\n'))
            memo += '\n';
        memo += rest;
    }
    // Run last, so every line break, those inside the contact's own memo page included, becomes CR
    // LF and NULs are dropped.
    person.memoText = MemoSafeText(memo);
    return person;
}

std::string RecordSafeText(std::string_view cp932)
{
    std::string text(cp932);
    // Commas are replaced before the scan, which then sees the widened characters as whole CP932
    // characters.
    ReplaceCommas(text);
    std::string safe;
    safe.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        // The walk goes by CP932 characters and tests only single-byte ones, so bytes inside a
        // double-byte character are never replaced.
        const std::size_t length = cp932::CharLengthAt(text, pos);
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (length == 1 && (byte < 0x20 || byte == 0x7F)) {
            // A CR LF becomes one space and anything else one space per byte: "a\r\nb" gives "a
            // b", "a\n\rb" gives "a  b".
            const bool crLf = byte == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n';
            safe += ' ';
            pos += crLf ? 2 : 1;
            continue;
        }
        safe.append(text, pos, length);
        pos += length;
    }
    return safe;
}

std::string MemoSafeText(std::string_view cp932)
{
    return MemoLines(cp932);
}

std::vector<interchange::KavelColumnTitle> KavelColumnTitles()
{
    std::vector<interchange::KavelColumnTitle> titles;
    // The fields in the list's column order, the reading last.
    for (const ContactField field :
         {ContactField::Name, ContactField::Group, ContactField::Url, ContactField::Mail, ContactField::Sex,
          ContactField::BloodType, ContactField::Age, ContactField::Address, ContactField::Phone,
          ContactField::Memo1, ContactField::Memo2, ContactField::Reading}) {
        // Every field listed has a number in ColumnOf, so the optional holds a value.
        const int column = *ColumnOf(field);
        const std::string shown = cp932::ToUtf8(FieldLabel(column));
        const std::string standard = cp932::ToUtf8(DefaultFieldTitle(column));
        titles.push_back({shown, field});
        // Both titles map to the same field; the default is added only when it differs, so no
        // title appears twice for a field.
        if (standard != shown)
            titles.push_back({standard, field});
    }
    return titles;
}

std::string FieldDisplayName(ContactField field)
{
    if (const std::optional<int> column = ColumnOf(field))
        return cp932::ToUtf8(FieldLabel(*column));
    // Only the memo page and the code have no column, so any other field without one is named
    // "コード".
    return field == ContactField::MemoPage ? "メモページ" : "コード";
}

}  // namespace kavel
