#pragma once

// A person as other address books hold one: UTF-8 texts, one per field that
// Kavel keeps, read from or written to a vCard or CSV file. The formats know
// nothing of the record file; the import turns contacts into people.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kavel::interchange {

enum class ContactField : std::uint8_t {
    Name,
    Mail,
    Url,
    Phone,
    Address,
    BloodType,
    Age,
    Memo1,
    Memo2,
    MemoPage,
    Sex,
    Group,
    Code,
    Reading,
};

// 0 not stated, 1 male, 2 female: the values the record file keeps.
enum class ContactSex : std::uint8_t { Unknown = 0, Male = 1, Female = 2 };

struct Contact {
    std::string name{};
    std::string mail{};
    std::string url{};
    std::string phone{};
    std::string address{};
    std::string bloodType{};
    std::string age{};
    std::string memo1{};     // one line
    std::string memo2{};     // one line
    std::string memoPage{};  // lines separated by LF
    ContactSex sex = ContactSex::Unknown;
    std::string group{};  // the name of the group (vCard CATEGORIES)
    std::string code{};   // written as UID; an import gives every person a new one
    // The reading of the name (ふりがな), family name first, as the file
    // spells it.
    std::string reading{};
    // The company or organisation, on the memo page after an import, and the
    // name of a contact that has none.
    std::string company{};
    // Values the file holds that have no field of their own (a second mail
    // address, a birthday, a company): label and value, kept so that the
    // import can put them on the memo page instead of losing them.
    std::vector<std::pair<std::string, std::string>> extras{};

    bool operator==(const Contact&) const = default;
};

}  // namespace kavel::interchange
