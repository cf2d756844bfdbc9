#pragma once

// Romaji typed without an input method, read as the kana it spells, so that
// "suzuki" finds すずき. Hepburn (shi, tsu, chi, fu, ja), kunrei (si, tu,
// ti, hu, zya) and the spellings of Japanese keyboards (nn, xtu, la) all
// read.

#include <optional>
#include <string>
#include <string_view>

namespace kavel {

// The kana, as full-width katakana in CP932, of romaji `ascii` (lower-case
// letters, with spaces, "-" for the long-vowel mark and "'" after an n). A
// consonant left at the end, as it is while the next syllable is being
// typed, is dropped; a lone n at the end reads as ん. Nothing for a text
// that is no romaji: other characters, or letters that spell no kana.
std::optional<std::string> RomajiToKana(std::string_view ascii);

}  // namespace kavel
