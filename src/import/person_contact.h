#pragma once

// A person of the book as other address books hold one, and back: the
// person's CP932 texts become a UTF-8 contact, a contact's texts become CP932
// texts that the record file and the memo file can hold.

#include "document/user_record.h"
#include "interchange/contact.h"
#include "interchange/contact_reader.h"

#include <string>
#include <string_view>
#include <vector>

namespace kavel {

// "〓", written in place of every character CP932 cannot hold.
inline constexpr std::string_view kGetaMark = "\x81\xAC";

// The whole person with its group's name and its memo page (the memo box
// text). Only what decodes of each text is taken; `undecodableFields` grows
// by the number of fields whose bytes did not all decode.
interchange::Contact ContactOfPerson(const UserRecord& person, std::string_view groupName, std::string_view memo,
                                     int& undecodableFields);

// A text of a contact that CP932 cannot hold whole.
struct UnheldText {
    interchange::ContactField field;
    std::string text;  // UTF-8, as the file has it
};

// A text of a contact longer than the editor holds in its field: what does
// not fit went to the memo page.
struct CutText {
    interchange::ContactField field;
    std::size_t movedBytes;  // CP932 bytes moved to the memo page
};

// A contact as the book would store it: CP932 texts, every character CP932
// cannot hold replaced by "〓", each one-line field no longer than the
// editor's limit for it (the group name no longer than a group's), cut
// between characters with the rest on the memo page, labelled.
struct ImportedPerson {
    UserRecord record;       // without code and group code
    std::string groupName;   // CP932; empty for no group
    std::string memoText;    // CP932, the memo box's text: lines separated by CR LF
    std::vector<UnheldText> unheld;
    std::vector<CutText> cut;
};

// A contact without a name is named after its company, else after its mail
// address; its reading is the person's. The memo page holds the contact's
// memo page, then its company ("会社：…") and its extras ("label: value"), a
// line each.
ImportedPerson PersonOfContact(const interchange::Contact& contact);

// A text the record file can hold as one field: every single-byte comma
// becomes "，", as the editor stores it, so no field holds the `",` that ends
// a field, and line breaks and other control characters become spaces, so a
// person stays on one line.
std::string RecordSafeText(std::string_view cp932);

// A memo box text the memo file can hold: every line break (CR LF, CR or LF)
// becomes the box's CR LF, and NUL bytes, which end the memo on disk, are
// dropped.
std::string MemoSafeText(std::string_view cp932);

// The titles of Kavel's own CSV export, as the user named the columns and by
// default, in UTF-8.
std::vector<interchange::KavelColumnTitle> KavelColumnTitles();

// The Japanese name of a field in the book: the column's title for those the
// list can show, "メモページ" and "コード" otherwise. UTF-8.
std::string FieldDisplayName(interchange::ContactField field);

}  // namespace kavel
