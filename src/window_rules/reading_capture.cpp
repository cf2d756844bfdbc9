#include "window_rules/reading_capture.h"

#include <algorithm>

namespace kavel {

namespace {

bool IsBlank(char32_t c)
{
    return c == U' ' || c == U'\u3000';
}

bool IsKana(char32_t c)
{
    return (c >= U'\u3041' && c <= U'\u3096')     // hiragana
        || (c >= U'\u309D' && c <= U'\u309F')     // ゝ ゞ ゟ
        || (c >= U'\u30A1' && c <= U'\u30FF')     // katakana, ・, ー, ヽ ヾ ヿ
        || (c >= U'\uFF66' && c <= U'\uFF9F');    // half-width katakana and marks
}

}  // namespace

bool ReadingCapture::IsKanaText(std::u32string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char32_t c) { return IsKana(c) || IsBlank(c); });
}

void ReadingCapture::OnInputMethod(std::u32string_view committed, std::u32string_view composing)
{
    const bool composingKana = IsKanaText(composing);
    if (!committed.empty()) {
        if (!m_composedKana.empty()) {
            // A method that commits the first segments of a composition
            // keeps the rest composing: only the kana before that rest go.
            std::u32string_view kana = m_composedKana;
            if (composingKana && kana.size() > composing.size() && kana.ends_with(composing))
                kana.remove_suffix(composing.size());
            m_reading += kana;
        } else if (IsKanaText(committed)) {
            // Kana or a blank committed without a composition before them.
            m_reading += committed;
        }
        m_composedKana.clear();
    }
    if (composingKana)
        m_composedKana = composing;
    else if (composing.empty())
        m_composedKana.clear();
}

void ReadingCapture::Clear()
{
    m_reading.clear();
    m_composedKana.clear();
}

}  // namespace kavel
