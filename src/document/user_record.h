#pragma once

// One person and one group, their texts CP932 bytes exactly as the files hold
// them. A person keeps all its texts in one buffer: an address book of a
// hundred thousand people must stay small in memory.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kavel {

// The texts of a person, in the order of the record file's columns (sex, the
// fourth column, is a number and kept apart).
enum class UserText : std::uint8_t {
    Code,
    Name,
    GroupCode,
    BloodType,
    Mail,
    Url,
    Age,
    Address,
    Phone,
    Memo1,
    Memo2,
    Spare,  // a thirteenth column: read, never shown, never written
};
inline constexpr std::size_t kUserTextCount = 12;

class UserRecord {
public:
    UserRecord() = default;
    UserRecord(const std::array<std::string_view, kUserTextCount>& texts, int sex);

    std::string_view text(UserText field) const;
    void setText(UserText field, std::string_view value);

    int sex() const { return m_sex; }  // 1 male, 2 female, anything else not stated
    void setSex(int sex) { m_sex = sex; }

    std::string_view code() const { return text(UserText::Code); }
    std::string_view name() const { return text(UserText::Name); }
    std::string_view groupCode() const { return text(UserText::GroupCode); }
    std::string_view bloodType() const { return text(UserText::BloodType); }
    std::string_view mail() const { return text(UserText::Mail); }
    std::string_view url() const { return text(UserText::Url); }
    std::string_view age() const { return text(UserText::Age); }
    std::string_view address() const { return text(UserText::Address); }
    std::string_view phone() const { return text(UserText::Phone); }
    std::string_view memo1() const { return text(UserText::Memo1); }
    std::string_view memo2() const { return text(UserText::Memo2); }
    std::string_view spare() const { return text(UserText::Spare); }

private:
    std::string m_texts;                          // every text, one after the other
    std::array<std::uint32_t, kUserTextCount> m_ends{};  // where each text ends
    int m_sex = 0;
};

// One group of section [tree] of the settings file.
struct GroupRecord {
    std::string name;
    std::string code;
    std::string memo;
    std::string url;

    bool operator==(const GroupRecord&) const = default;
};

// Owned records that keep their addresses while others come and go.
using UserList = std::vector<std::unique_ptr<UserRecord>>;

}  // namespace kavel
