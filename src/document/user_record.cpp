#include "document/user_record.h"

namespace kavel {

UserRecord::UserRecord(const std::array<std::string_view, kUserTextCount>& texts, int sex)
    : m_sex(sex)
{
    std::size_t total = 0;
    for (const auto text : texts)
        total += text.size();
    m_texts.reserve(total);
    for (std::size_t i = 0; i < kUserTextCount; ++i) {
        m_texts += texts[i];
        m_ends[i] = static_cast<std::uint32_t>(m_texts.size());
    }
}

std::string_view UserRecord::text(UserText field) const
{
    const auto index = static_cast<std::size_t>(field);
    const std::uint32_t begin = index == 0 ? 0 : m_ends[index - 1];
    return std::string_view(m_texts).substr(begin, m_ends[index] - begin);
}

void UserRecord::setText(UserText field, std::string_view value)
{
    const auto index = static_cast<std::size_t>(field);
    const std::uint32_t begin = index == 0 ? 0 : m_ends[index - 1];
    const std::uint32_t oldLength = m_ends[index] - begin;
    m_texts.replace(begin, oldLength, value);
    const auto newLength = static_cast<std::uint32_t>(value.size());
    for (std::size_t i = index; i < kUserTextCount; ++i)
        m_ends[i] = m_ends[i] - oldLength + newLength;
}

}  // namespace kavel
