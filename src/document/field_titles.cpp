/*
 * Maps field numbers 1 to 12 to their default captions and to the text a person shows in each
 * field. ShownFieldText handles the two fields that are not stored as text: the group name comes
 * from the caller and the sex goes through SexText. The other fields go to StoredFieldText.
 * FieldText copies the result of ShownFieldText.
 */
#include "document/field_titles.h"

#include "document/user_record.h"
#include "platform/cp932.h"

#include <array>

namespace kavel {

std::string DefaultFieldTitle(int field)
{
    // Index field - 1 holds the caption of field number field, so field 5 reads entry 4.
    static const std::array<std::string, 12> kTitles = {
        cp932::Literal("名前"),   cp932::Literal("グループ名"), cp932::Literal("URL"),
        cp932::Literal("メールアドレス"), cp932::Literal("性別"), cp932::Literal("血液型"),
        cp932::Literal("年齢"),   cp932::Literal("住所"),     cp932::Literal("電話"),
        cp932::Literal("メモ１"), cp932::Literal("メモ２"),   cp932::Literal("ふりがな"),
    };
    // Anything outside 1 to 12, zero included, gives an empty string instead of going out of
    // range.
    if (field < 1 || field > static_cast<int>(kTitles.size()))
        return {};
    return kTitles[static_cast<std::size_t>(field - 1)];
}

const std::string& SexText(int sex)
{
    static const std::string kMale = cp932::Literal("♂");
    static const std::string kFemale = cp932::Literal("♀");
    static const std::string kUnknown = cp932::Literal("不明");
    // Any value other than 1 or 2, such as 0 or 3, shows as unknown.
    return sex == 1 ? kMale : sex == 2 ? kFemale : kUnknown;
}

std::string_view StoredFieldText(const UserRecord& person, int field)
{
    switch (field) {
    case 1: return person.name();
    case 3: return person.url();
    case 4: return person.mail();
    case 6: return person.bloodType();
    case 7: return person.age();
    case 8: return person.address();
    case 9: return person.phone();
    case 10: return person.memo1();
    case 11: return person.memo2();
    case 12: return person.reading();
    // Fields 2 and 5 land here too, because neither is stored as text.
    default: return {};
    }
}

std::string FieldText(const UserRecord& person, int field, std::string_view groupName)
{
    return std::string(ShownFieldText(person, field, groupName));
}

std::string_view ShownFieldText(const UserRecord& person, int field, std::string_view groupName)
{
    // These two fields are answered before StoredFieldText, which would return empty for both.
    constexpr int kGroupNameField = 2;
    constexpr int kSexField = 5;
    if (field == kGroupNameField)
        return groupName;
    if (field == kSexField)
        return SexText(person.sex());
    return StoredFieldText(person, field);
}

}  // namespace kavel
