#pragma once

#include <string>
#include <string_view>

namespace kavel {

class UserRecord;

// Field numbers name a person's fields in the [list] titleN settings. The
// reading of the name is shown only once the user chooses it among the
// columns.
inline constexpr int kNameField = 1;
inline constexpr int kReadingField = 12;

// The default caption of field number 1 to 12 (the [list] titleN settings),
// as CP932 bytes; empty for any other number.
std::string DefaultFieldTitle(int field);

// The shown sex: "♂" for 1, "♀" for 2, "不明" for anything else.
const std::string& SexText(int sex);

// The text that field `field` of a person stores as it is: fields 1, 3, 4
// and 6 to 12; empty for the group name (2), the sex (5) and any other number.
std::string_view StoredFieldText(const UserRecord& person, int field);

// The text field `field` of a person shows: the stored text, SexText for 5
// and `groupName` for 2.
std::string FieldText(const UserRecord& person, int field, std::string_view groupName);
// The same without a copy: the text lies in the person, in `groupName` or in
// a constant.
std::string_view ShownFieldText(const UserRecord& person, int field, std::string_view groupName);

}  // namespace kavel
