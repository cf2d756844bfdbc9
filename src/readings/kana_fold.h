#pragma once

// One form for texts that should match or sort alike whatever way they were
// typed: ASCII case, full-width and half-width forms, hiragana and katakana.

#include <string>
#include <string_view>

namespace kavel {

// Appends `cp932` folded: ASCII letters in lower case, full-width ASCII and
// the full-width space as ASCII, half-width katakana (with a following voiced
// or semi-voiced mark) and hiragana as full-width katakana. Every other
// character, and every byte that is no character, stays as it is.
void AppendFoldedText(std::string& out, std::string_view cp932);
std::string FoldText(std::string_view cp932);

}  // namespace kavel
