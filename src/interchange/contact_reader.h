#pragma once

// Reads the contacts of a vCard file (2.1, 3.0 or 4.0) or a CSV file
// (Thunderbird's or Google Contacts' layout, or Kavel's own export), telling
// which format and text encoding it found and where each column or property
// went.

#include "interchange/contact.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kavel::interchange {

enum class SourceFormat : std::uint8_t { VCard, ThunderbirdCsv, GoogleCsv, KavelCsv };
enum class SourceEncoding : std::uint8_t { Utf8, Utf8WithBom, Cp932 };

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

struct ContactSource {
    SourceFormat format = SourceFormat::VCard;
    SourceEncoding encoding = SourceEncoding::Utf8;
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

// A file that is neither: no card, or a CSV header no layout matches. The
// message is Japanese, for the user.
class ContactFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The contacts of `bytes`, the whole file. Raises ContactFormatError.
ContactSource ReadContacts(std::string_view bytes, const std::vector<KavelColumnTitle>& kavelTitles);

}  // namespace kavel::interchange
