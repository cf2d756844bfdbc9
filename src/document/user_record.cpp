#include "document/user_record.h"

#include <cstring>

namespace kavel {

static_assert(sizeof(UserRecord) == sizeof(void*), "a person is one pointer to its block");

namespace {

constexpr unsigned kMoreBit = 0x80;
// The lowest bit of the header, and so of the block's first byte.
constexpr unsigned kOwnsBlockBit = 1;

std::size_t NumberBytes(std::uint64_t number)
{
    std::size_t bytes = 1;
    for (; number >= kMoreBit; number >>= 7)
        ++bytes;
    return bytes;
}

unsigned char* WriteNumber(unsigned char* out, std::uint64_t number)
{
    for (; number >= kMoreBit; number >>= 7)
        *out++ = static_cast<unsigned char>(number | kMoreBit);
    *out++ = static_cast<unsigned char>(number);
    return out;
}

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
std::uint64_t HeaderOf(int sex, bool ownsBlock)
{
    const std::uint32_t zigzag = (static_cast<std::uint32_t>(sex) << 1) ^ static_cast<std::uint32_t>(sex >> 31);
    return static_cast<std::uint64_t>(zigzag) << 1 | (ownsBlock ? kOwnsBlockBit : 0);
}

int SexOf(std::uint64_t header)
{
    const auto zigzag = static_cast<std::uint32_t>(header >> 1);
    return static_cast<int>((zigzag >> 1) ^ (0u - (zigzag & 1u)));
}

const unsigned char* LengthsOf(const char* block)
{
    const auto* in = reinterpret_cast<const unsigned char*>(block);
    while ((*in++ & kMoreBit) != 0) {
    }
    return in;
}

void WriteBlock(const UserTexts& texts, std::uint64_t header, char* block)
{
    auto* out = WriteNumber(reinterpret_cast<unsigned char*>(block), header);
    for (const std::string_view text : texts)
        out = WriteNumber(out, text.size());
    for (const std::string_view text : texts) {
        if (!text.empty())
            std::memcpy(out, text.data(), text.size());
        out += text.size();
    }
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
    if (this != &other) {
        UserRecord copy(other);
        *this = std::move(copy);
    }
    return *this;
}

UserRecord::UserRecord(UserRecord&& other) noexcept : m_block(other.m_block)
{
    other.m_block = nullptr;
}

UserRecord& UserRecord::operator=(UserRecord&& other) noexcept
{
    if (this != &other) {
        Release();
        m_block = other.m_block;
        other.m_block = nullptr;
    }
    return *this;
}

UserRecord::~UserRecord()
{
    Release();
}

bool UserRecord::OwnsBlock() const
{
    return m_block != nullptr && (static_cast<unsigned char>(m_block[0]) & kOwnsBlockBit) != 0;
}

void UserRecord::Release() noexcept
{
    if (OwnsBlock())
        delete[] m_block;
    m_block = nullptr;
}

std::size_t UserRecord::PackedSize(const UserTexts& texts, int sex)
{
    // Whether the block is owned is the header's lowest bit, which never
    // makes the header longer.
    std::size_t size = NumberBytes(HeaderOf(sex, false));
    for (const std::string_view text : texts)
        size += NumberBytes(text.size()) + text.size();
    return size;
}

void UserRecord::Pack(const UserTexts& texts, int sex, char* block)
{
    WriteBlock(texts, HeaderOf(sex, false), block);
}

UserRecord UserRecord::Borrowing(const char* block)
{
    UserRecord person;
    person.m_block = block;
    return person;
}

void UserRecord::Own(const UserTexts& texts, int sex)
{
    Release();
    bool empty = sex == 0;
    for (const std::string_view text : texts)
        empty = empty && text.empty();
    if (empty)
        return;
    char* block = new char[PackedSize(texts, sex)];
    WriteBlock(texts, HeaderOf(sex, true), block);
    m_block = block;
}

void UserRecord::Replace(const UserTexts& texts, int sex)
{
    UserRecord replacement(texts, sex);
    *this = std::move(replacement);
}

int UserRecord::sex() const
{
    if (m_block == nullptr)
        return 0;
    std::uint64_t header = 0;
    ReadNumber(reinterpret_cast<const unsigned char*>(m_block), header);
    return SexOf(header);
}

void UserRecord::setSex(int sex)
{
    Replace(texts(), sex);
}

UserTexts UserRecord::texts() const
{
    UserTexts texts{};
    if (m_block == nullptr)
        return texts;
    std::array<std::uint64_t, kUserTextCount> lengths{};
    const auto* in = LengthsOf(m_block);
    for (std::uint64_t& length : lengths)
        in = ReadNumber(in, length);
    const auto* text = reinterpret_cast<const char*>(in);
    for (std::size_t i = 0; i < kUserTextCount; ++i) {
        texts[i] = std::string_view(text, lengths[i]);
        text += lengths[i];
    }
    return texts;
}

std::string_view UserRecord::text(UserText field) const
{
    if (m_block == nullptr)
        return {};
    const auto index = static_cast<std::size_t>(field);
    std::size_t offset = 0;
    std::size_t wanted = 0;
    const auto* in = LengthsOf(m_block);
    for (std::size_t i = 0; i < kUserTextCount; ++i) {
        std::uint64_t length = 0;
        in = ReadNumber(in, length);
        if (i < index)
            offset += length;
        else if (i == index)
            wanted = length;
    }
    return std::string_view(reinterpret_cast<const char*>(in) + offset, wanted);
}

void UserRecord::setText(UserText field, std::string_view value)
{
    UserTexts changed = texts();
    changed[static_cast<std::size_t>(field)] = value;
    Replace(changed, sex());
}

}  // namespace kavel
