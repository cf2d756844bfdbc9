#pragma once

// The reading of a name typed through an input method, taken as Japanese
// forms take it: the kana the method composes before it converts them. Each
// segment the method commits adds the kana it was composed from, so "やまだ"
// converted and committed as "山田" adds "やまだ" whatever the characters.

#include <string>
#include <string_view>

namespace kavel {

class ReadingCapture {
public:
    // One step of the input method on the name: the text it committed (may
    // be empty) and the text it composes now (empty when it composes
    // nothing). A composition that is not all kana (romaji half typed, kanji
    // the method converted to) leaves the kana composed before it standing.
    void OnInputMethod(std::u32string_view committed, std::u32string_view composing);

    // The reading so far, with the kana being composed at its end.
    std::u32string Reading() const { return m_reading + m_composedKana; }

    void Clear();

    // Kana (hiragana, katakana in full or half width, the long-vowel and
    // iteration marks, the middle dot) and blanks, at least one character.
    static bool IsKanaText(std::u32string_view text);

private:
    std::u32string m_reading;       // of the segments committed so far
    std::u32string m_composedKana;  // the last composition that was all kana
};

}  // namespace kavel
