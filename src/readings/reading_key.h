#pragma once

// The 50-sound order of readings, as Japanese address books and phones sort
// people: each text gets a key whose bytes, compared as unsigned values,
// give that order. Hiragana, katakana and half-width katakana sort alike;
// small kana and kana with voiced or semi-voiced marks sort after their
// plain form; the long-vowel mark sorts as the vowel before it. Digits come
// first, then Latin letters (without case), then kana, then every other
// character (kanji among them) by its bytes. Spaces and "・" are passed over.

#include <string>
#include <string_view>

namespace kavel {

// Appends the key of CP932 text `cp932`.
void AppendReadingKey(std::string& out, std::string_view cp932);
std::string ReadingKey(std::string_view cp932);

// The rows of the 50 sounds that an index of a paper address book shows,
// and the rest: digits, letters, anything else.
enum class KanaRow { A, Ka, Sa, Ta, Na, Ha, Ma, Ya, Ra, Wa, Other };
inline constexpr int kKanaRowCount = 11;

// The row of the first sounding character of the text whose key is `key`.
KanaRow KanaRowOfKey(std::string_view key);

}  // namespace kavel
