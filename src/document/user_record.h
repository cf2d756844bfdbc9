#pragma once

// One person and one group, their texts CP932 bytes exactly as the files hold
// them. A person is one pointer to a block that holds everything about it:
// first the sex zigzagged (0, -1, 1, -2, ... become 0, 1, 2, 3, ...), then the
// twelve lengths of the texts, then the texts one after the other. The sex
// and the lengths are numbers of seven bits a byte, low bits first, the top
// bit set while more follow. The people read from the record file borrow
// their blocks from one buffer of the document; a person made or changed
// later owns its block, which the lowest bit of the pointer tells. A person
// with no text and sex 0 has no block. A book of a million people must stay
// small.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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
    Reading,  // the name as it sounds, in kana: a thirteenth column, written only when not empty
};
inline constexpr std::size_t kUserTextCount = 12;

using UserTexts = std::array<std::string_view, kUserTextCount>;

class UserRecord {
public:
    UserRecord() = default;
    UserRecord(const UserTexts& texts, int sex);
    // A copy owns its block, whoever owned the original's.
    UserRecord(const UserRecord& other);
    UserRecord& operator=(const UserRecord& other);
    UserRecord(UserRecord&& other) noexcept;
    UserRecord& operator=(UserRecord&& other) noexcept;
    ~UserRecord();

    // The bytes of the block of `texts` and `sex`, and the block written to
    // `block` for a person who borrows it.
    static std::size_t PackedSize(const UserTexts& texts, int sex);
    static void Pack(const UserTexts& texts, int sex, char* block);
    // A person whose texts and sex stay in `block` (written by Pack at an
    // even address): the block must outlive the person and everything moved
    // from it. A block at an odd address is copied instead.
    static UserRecord Borrowing(const char* block);

    std::string_view text(UserText field) const;
    UserTexts texts() const;
    void setText(UserText field, std::string_view value);

    // Asks the processor to fetch the texts ahead of a read, for loops that
    // go through many people out of memory order: the first two cache lines
    // of them, which hold most people's texts through the address.
    void PrefetchTexts() const
    {
        if (m_block == 0)
            return;
        __builtin_prefetch(Block());
        __builtin_prefetch(Block() + 64);
    }

    int sex() const;  // 1 male, 2 female, anything else not stated
    void setSex(int sex);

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
    std::string_view reading() const { return text(UserText::Reading); }

private:
    void Own(const UserTexts& texts, int sex);
    // Gives this person a block of its own for `texts` and `sex`, made before
    // the old block goes: the texts may lie in it.
    void Replace(const UserTexts& texts, int sex);
    void Release() noexcept;

    // The pointer's lowest bit is set for a block of the person's own, which
    // new[] gives at an even address.
    static constexpr std::uintptr_t kOwnsBlock = 1;
    const char* Block() const { return reinterpret_cast<const char*>(m_block & ~kOwnsBlock); }

    std::uintptr_t m_block = 0;  // 0 while every text is empty and the sex is 0
};

// One group of section [tree] of the settings file.
struct GroupRecord {
    std::string name;
    std::string code;
    std::string memo;
    std::string url;

    bool operator==(const GroupRecord&) const = default;
};

}  // namespace kavel
