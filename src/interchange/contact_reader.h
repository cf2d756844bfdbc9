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
    // their values are kept as extras, or skipped when they are pictures.
    std::vector<std::string> unmapped;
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
