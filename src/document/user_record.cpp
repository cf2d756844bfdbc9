#include "document/user_record.h"

#include <cstring>

namespace kavel {

namespace {

constexpr unsigned kMoreBit = 0x80;

std::size_t LengthBytes(std::size_t length)
{
    std::size_t bytes = 1;
    for (; length >= kMoreBit; length >>= 7)
        ++bytes;
    return bytes;
}

const unsigned char* ReadLength(const unsigned char* in, std::size_t& length)
{
    length = 0;
    for (unsigned shift = 0;; shift += 7) {
        const unsigned byte = *in++;
        length |= static_cast<std::size_t>(byte & (kMoreBit - 1)) << shift;
        if ((byte & kMoreBit) == 0)
            return in;
    }
}

}  // namespace

UserRecord::UserRecord(const UserTexts& texts, int sex) : m_sex(sex)
{
    Own(texts);
}

UserRecord::UserRecord(const UserRecord& other) : m_sex(other.m_sex)
{
    Own(other.texts());
}

UserRecord& UserRecord::operator=(const UserRecord& other)
{
    if (this != &other) {
        UserRecord copy(other);
        *this = std::move(copy);
    }
    return *this;
}

UserRecord::UserRecord(UserRecord&& other) noexcept
    : m_block(other.m_block), m_sex(other.m_sex), m_ownsBlock(other.m_ownsBlock)
{
    other.m_block = nullptr;
    other.m_ownsBlock = false;
}

UserRecord& UserRecord::operator=(UserRecord&& other) noexcept
{
    if (this != &other) {
        Release();
        m_block = other.m_block;
        m_sex = other.m_sex;
        m_ownsBlock = other.m_ownsBlock;
        other.m_block = nullptr;
        other.m_ownsBlock = false;
    }
    return *this;
}

UserRecord::~UserRecord()
{
    Release();
}

void UserRecord::Release() noexcept
{
    if (m_ownsBlock)
        delete[] m_block;
    m_block = nullptr;
    m_ownsBlock = false;
}

std::size_t UserRecord::PackedSize(const UserTexts& texts)
{
    std::size_t size = 0;
    for (const std::string_view text : texts)
        size += LengthBytes(text.size()) + text.size();
    return size;
}

void UserRecord::Pack(const UserTexts& texts, char* block)
{
    auto* out = reinterpret_cast<unsigned char*>(block);
    for (const std::string_view text : texts) {
        std::size_t length = text.size();
        for (; length >= kMoreBit; length >>= 7)
            *out++ = static_cast<unsigned char>(length | kMoreBit);
        *out++ = static_cast<unsigned char>(length);
    }
    for (const std::string_view text : texts) {
        if (!text.empty())
            std::memcpy(out, text.data(), text.size());
        out += text.size();
    }
}

UserRecord UserRecord::Borrowing(const char* block, int sex)
{
    UserRecord person;
    person.m_block = block;
    person.m_sex = sex;
    return person;
}

void UserRecord::Own(const UserTexts& texts)
{
    Release();
    bool empty = true;
    for (const std::string_view text : texts)
        empty = empty && text.empty();
    if (empty)
        return;
    char* block = new char[PackedSize(texts)];
    Pack(texts, block);
    m_block = block;
    m_ownsBlock = true;
}

UserTexts UserRecord::texts() const
{
    UserTexts texts{};
    if (m_block == nullptr)
        return texts;
    std::array<std::size_t, kUserTextCount> lengths{};
    const auto* in = reinterpret_cast<const unsigned char*>(m_block);
    for (std::size_t& length : lengths)
        in = ReadLength(in, length);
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
    const auto* in = reinterpret_cast<const unsigned char*>(m_block);
    for (std::size_t i = 0; i < kUserTextCount; ++i) {
        std::size_t length = 0;
        in = ReadLength(in, length);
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
    // The new block is made before the old one goes: `value` may lie in it.
    UserRecord replacement(changed, m_sex);
    *this = std::move(replacement);
}

}  // namespace kavel
