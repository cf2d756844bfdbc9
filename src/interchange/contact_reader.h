#pragma once

// Reads the contacts of a vCard file (2.1, 3.0 or 4.0) or a CSV file
// (Thunderbird's, Outlook's or Google Contacts' layout, Kavel's own export,
// or any other with the columns mapped by the user), telling which format and
// text encoding it found and where each column or property went.

#include "interchange/contact.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kavel::interchange {

enum class SourceFormat : std::uint8_t { VCard, ThunderbirdCsv, GoogleCsv, KavelCsv, OutlookCsv, MappedCsv };
enum class SourceEncoding : std::uint8_t { Utf8, Utf8WithBom, Cp932, Utf16Le, Utf16Be };

// One column of a CSV file or one property of a vCard and the field it fills.
struct FieldMapping {
    std::string source;  // "EMAIL", "Primary Email", "メールアドレス"
    ContactField target;
    bool operator==(const FieldMapping&) const = default;
};

// A column title of Kavel's own CSV export (UTF-8) and the field it names:
// the titles the user gave the columns, and the default titles.
struct KavelColumnTitle {
    std::string title;
    ContactField field;
};

// What a column of a CSV file read by the user's mapping fills: a field, a
// labelled line of the memo page (MemoPage), or nothing (no value).
using ColumnUse = std::optional<ContactField>;

// The columns of a CSV file whose header no layout knows, and what each fills.
struct CsvColumns {
    std::vector<std::string> titles;   // the header's, or "列1", "列2", ... when the file has none
    std::vector<std::string> samples;  // the cells of the first person, for the user to recognise
    std::vector<ColumnUse> uses;       // one a column
    bool header = true;                // the first line holds the titles
    // Names the header (or, without one, the number of columns) in ASCII
    // letters and digits: what the user chose is remembered under it.
    std::string key;
    bool operator==(const CsvColumns&) const = default;
};

// How to read a file where it leaves the choice open: the preview's choices.
struct ReadChoices {
    // For a file that declares no encoding (a CSV file without BOM): Utf8 or
    // Cp932. Unset: UTF-8 when the bytes are valid UTF-8, else CP932.
    std::optional<SourceEncoding> encoding;
    // For a mapped CSV file: whether its first line holds titles. Unset: it
    // does unless it holds what looks like a person's data (a mail address,
    // a phone number, a web address).
    std::optional<bool> header;
    // For a mapped CSV file: one use a column. When the number does not
    // match, the uses `recall` gives for the header's key are taken, and when
    // it gives none, uses guessed from the titles and the first person.
    std::vector<ColumnUse> uses;
    std::function<std::vector<ColumnUse>(const std::string& key)> recall;
};

struct ContactSource {
    SourceFormat format = SourceFormat::VCard;
    SourceEncoding encoding = SourceEncoding::Utf8;
    // False when the file names no encoding and one was chosen by its bytes.
    bool encodingDeclared = true;
    // For a MappedCsv file: its columns and the uses they were read with.
    std::optional<CsvColumns> columns;
    std::vector<Contact> contacts;
    std::vector<FieldMapping> mappings;  // in file order, each source once
    // Columns or properties that fill no field, in file order, each once:
    // their values are kept as extras.
    std::vector<std::string> unmapped;
    // Properties that are not taken at all, in file order, each once:
    // pictures, keys and other binary values.
    std::vector<std::string> leftOut;
    // The cards of a vCard file that were damaged: one that never ends, a
    // line that is no property, a quoted-printable value cut off. What could
    // be read of them is among the contacts.
    std::size_t damagedCards = 0;
};

// A file that is neither: empty, or a file of another kind (a calendar, a
// picture, an archive, binary data), named in the message. The message is
// Japanese, for the user.
class ContactFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The contacts of `bytes`, the whole file. Raises ContactFormatError.
ContactSource ReadContacts(std::string_view bytes, const std::vector<KavelColumnTitle>& kavelTitles,
                           const ReadChoices& choices = {});

}  // namespace kavel::interchange
