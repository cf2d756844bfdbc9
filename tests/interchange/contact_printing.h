/*
 * Supplies gtest PrintTo overloads for Contact and FieldMapping. gtest finds them by
 * argument-dependent lookup because they sit in the types' own namespace, and calls each with the
 * stream it is writing to whenever an assertion prints a value.
 */
#pragma once

// Contacts and mappings as readable text in the failure messages.

#include "interchange/contact_reader.h"

#include <ostream>

namespace kavel::interchange {

// Writes every field with a label and string fields in quotes; sex goes out as its enum's integer,
// and extras as label: value pairs in their stored order.
inline void PrintTo(const Contact& contact, std::ostream* out)
{
    *out << "{name \"" << contact.name << "\", mail \"" << contact.mail << "\", url \"" << contact.url
         << "\", phone \"" << contact.phone << "\", address \"" << contact.address << "\", blood \""
         << contact.bloodType << "\", age \"" << contact.age << "\", memo1 \"" << contact.memo1
         << "\", memo2 \"" << contact.memo2 << "\", page \"" << contact.memoPage << "\", sex "
         << static_cast<int>(contact.sex) << ", group \"" << contact.group << "\", code \"" << contact.code
         << "\", reading \"" << contact.reading << "\", company \"" << contact.company << "\", extras {";
    for (const auto& [label, value] : contact.extras)
        *out << " \"" << label << "\": \"" << value << "\"";
    *out << " }}";
}

inline void PrintTo(const FieldMapping& mapping, std::ostream* out)
{
    *out << mapping.source << " -> " << static_cast<int>(mapping.target);
}

}  // namespace kavel::interchange
