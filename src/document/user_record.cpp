/*
 * Packs a person's sex and twelve texts into one block of variable-length numbers and texts, and
 * reads them back as views into that block. A UserRecord's only field is a tagged pointer: 0 for
 * an empty person, a borrowed block, or an owned block marked by the lowest bit. setText and
 * setSex build a whole new block through Replace and then free the old one. Copies always own
 * their block; moves hand over the pointer and leave the source empty.
 */
#include "document/user_record.h"

#include <algorithm>
#include <cstring>

namespace kavel {

static_assert(sizeof(UserRecord) == sizeof(void*), "a person is one pointer to its block");

namespace {

constexpr unsigned kMoreBit = 0x80;

// One byte per started seven bits: 127 takes 1 byte, 128 takes 2 and 16384 takes 3.
std::size_t NumberBytes(std::uint64_t number)
{
    std::size_t bytes = 1;
    for (; number >= kMoreBit; number >>= 7)
        ++bytes;
    return bytes;
}

// 300 is written as 0xAC then 0x02: the low seven bits with the top bit set, then 300 >> 7.
unsigned char* WriteNumber(unsigned char* out, std::uint64_t number)
{
    for (; number >= kMoreBit; number >>= 7)
        *out++ = static_cast<unsigned char>(number | kMoreBit);
    *out++ = static_cast<unsigned char>(number);
    return out;
}

// There is no bound on the input, so the bytes must have been written by WriteNumber.
const unsigned char* ReadNumber(const unsigned char* in, std::uint64_t& number)
{
    number = 0;
    for (unsigned shift = 0;; shift += 7) {
        const unsigned byte = *in++;
        number |= static_cast<std::uint64_t>(byte & (kMoreBit - 1)) << shift;
        if ((byte & kMoreBit) == 0)
            return in;
    }
}

// Zigzagging keeps small negative sexes as short as small positive ones.
std::uint64_t ZigzagOf(int sex)
{
    // 0, -1, 1 and -2 become 0, 1, 2 and 3. Only 32 bits take part, so the sex needs at most five
    // bytes.
    return (static_cast<std::uint32_t>(sex) << 1) ^ static_cast<std::uint32_t>(sex >> 31);
}

int SexOf(std::uint64_t number)
{
    const auto zigzag = static_cast<std::uint32_t>(number);
    // This undoes ZigzagOf: for 3, 3 >> 1 is 1, and the set low bit turns the mask to all ones,
    // giving -2.
    return static_cast<int>((zigzag >> 1) ^ (0u - (zigzag & 1u)));
}

const unsigned char* LengthsOf(const char* block)
{
    const auto* in = reinterpret_cast<const unsigned char*>(block);
    // Skips the bytes of the sex: it stops just after the first byte whose top bit is clear.
    while ((*in++ & kMoreBit) != 0) {
    }
    return in;
}

int SexIn(const char* block)
{
    std::uint64_t zigzag = 0;
    ReadNumber(reinterpret_cast<const unsigned char*>(block), zigzag);
    return SexOf(zigzag);
}

using Lengths = std::array<std::size_t, kUserTextCount>;

// Reads the lengths of the texts in `block`; returns where the texts start.
const char* ReadLengths(const char* block, Lengths& lengths)
{
    const unsigned char* in = LengthsOf(block);
    // Nearly every length is below 128 and takes one byte: the twelve bytes
    // that a block always holds here are tested at once.
    std::uint64_t first = 0;
    std::uint32_t rest = 0;
    // memcpy reads the bytes whatever their alignment.
    std::memcpy(&first, in, sizeof first);
    std::memcpy(&rest, in + sizeof first, sizeof rest);
    // When no top bit is set in these twelve bytes, each byte is a whole length below 128 and is
    // copied as it stands; otherwise each length is decoded in turn.
    if (((first & 0x8080808080808080) | (rest & 0x80808080)) == 0) {
        std::copy(in, in + kUserTextCount, lengths.begin());
        return reinterpret_cast<const char*>(in + kUserTextCount);
    }
    for (std::size_t& length : lengths) {
        std::uint64_t number = 0;
        in = ReadNumber(in, number);
        length = static_cast<std::size_t>(number);
    }
    return reinterpret_cast<const char*>(in);
}

UserTexts TextsIn(const char* block)
{
    Lengths lengths;
    const char* text = ReadLengths(block, lengths);
    UserTexts texts{};
    for (std::size_t i = 0; i < kUserTextCount; ++i) {
        // The texts follow one another with nothing between them, so each one starts where the one
        // before it ends.
        texts[i] = std::string_view(text, lengths[i]);
        text += lengths[i];
    }
    return texts;
}

}  // namespace

UserRecord::UserRecord(const UserTexts& texts, int sex)
{
    Own(texts, sex);
}

UserRecord::UserRecord(const UserRecord& other)
{
    Own(other.texts(), other.sex());
}

UserRecord& UserRecord::operator=(const UserRecord& other)
{
    // The other person is copied before this one changes. If the allocation throws, this person
    // keeps its old block.
    if (this != &other) {
        UserRecord copy(other);
        *this = std::move(copy);
    }
    return *this;
}

UserRecord::UserRecord(UserRecord&& other) noexcept : m_block(other.m_block)
{
    // The source becomes an empty person, and its destructor frees nothing.
    other.m_block = 0;
}

UserRecord& UserRecord::operator=(UserRecord&& other) noexcept
{
    if (this != &other) {
        Release();
        m_block = other.m_block;
        other.m_block = 0;
    }
    return *this;
}

UserRecord::~UserRecord()
{
    Release();
}

void UserRecord::Release() noexcept
{
    // A borrowed block is never deleted; it stays with whoever lent it.
    if ((m_block & kOwnsBlock) != 0)
        delete[] Block();
    m_block = 0;
}

std::size_t UserRecord::PackedSize(const UserTexts& texts, int sex)
{
    std::size_t size = NumberBytes(ZigzagOf(sex));
    for (const std::string_view text : texts)
        size += NumberBytes(text.size()) + text.size();
    return size;
}

void UserRecord::Pack(const UserTexts& texts, int sex, char* block)
{
    auto* out = WriteNumber(reinterpret_cast<unsigned char*>(block), ZigzagOf(sex));
    for (const std::string_view text : texts)
        out = WriteNumber(out, text.size());
    for (const std::string_view text : texts) {
        if (!text.empty())
            std::memcpy(out, text.data(), text.size());
        out += text.size();
    }
}

UserRecord UserRecord::Borrowing(const char* block)
{
    UserRecord person;
    // Stored without the tag bit, so Release leaves the block alone.
    person.m_block = reinterpret_cast<std::uintptr_t>(block);
    if ((person.m_block & kOwnsBlock) != 0) {
        // The lowest bit would read as owning the block: the person takes a
        // copy of the texts and the sex instead.
        person.m_block = 0;
        person.Own(TextsIn(block), SexIn(block));
    }
    return person;
}

void UserRecord::Own(const UserTexts& texts, int sex)
{
    Release();
    // An empty person keeps m_block at 0 and allocates nothing, and sex() and texts() treat 0 that
    // way.
    bool empty = sex == 0;
    for (const std::string_view text : texts)
        empty = empty && text.empty();
    if (empty)
        return;
    char* block = new char[PackedSize(texts, sex)];
    Pack(texts, sex, block);
    // The tag bit marks the block as owned; Block() masks it off again.
    m_block = reinterpret_cast<std::uintptr_t>(block) | kOwnsBlock;
}

void UserRecord::Replace(const UserTexts& texts, int sex)
{
    UserRecord replacement(texts, sex);
    *this = std::move(replacement);
}

int UserRecord::sex() const
{
    return m_block == 0 ? 0 : SexIn(Block());
}

void UserRecord::setSex(int sex)
{
    Replace(texts(), sex);
}

UserTexts UserRecord::texts() const
{
    return m_block == 0 ? UserTexts{} : TextsIn(Block());
}

std::string_view UserRecord::text(UserText field) const
{
    if (m_block == 0)
        return {};
    Lengths lengths;
    const char* texts = ReadLengths(Block(), lengths);
    const auto index = static_cast<std::size_t>(field);
    std::size_t offset = 0;
    // The offset is the sum of the lengths before the field: with a code of length 4, Name starts
    // at offset 4.
    for (std::size_t i = 0; i < index; ++i)
        offset += lengths[i];
    return std::string_view(texts + offset, lengths[index]);
}

void UserRecord::setText(UserText field, std::string_view value)
{
    UserTexts changed = texts();
    changed[static_cast<std::size_t>(field)] = value;
    // The views in `changed` point into the current block, which stays valid while Replace builds
    // the new one.
    Replace(changed, sex());
}

}  // namespace kavel
