#pragma once

// The text encodings other address books write their files in, each turned
// into UTF-8. Nothing here fails: bytes that do not decode become U+FFFD.

#include <string>
#include <string_view>

namespace kavel::interchange {

inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

// `bytes` as UTF-8, each byte that starts no valid sequence replaced by U+FFFD.
std::string SanitizeUtf8(std::string_view bytes);

// UTF-16 text without its BOM as UTF-8; a lone surrogate and an odd last
// byte become U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);

// ISO-8859-1: every byte is the code point of the same number.
std::string Latin1ToUtf8(std::string_view bytes);

// The ASCII letters of `text` in upper case, every other byte as it is (a
// UTF-8 text stays UTF-8).
std::string AsciiUpper(std::string_view text);

// The encodings a file or a vCard CHARSET parameter may name.
enum class Charset { Utf8, Cp932, Latin1, Unknown };

// The charset a CHARSET parameter names (SHIFT_JIS, CP932, WINDOWS-31J,
// UTF-8, ISO-8859-1, ...), in any case. US-ASCII is Unknown: phones write it
// over bytes that are not ASCII at all.
Charset CharsetNamed(std::string_view name);

// What `bytes` decode to in `charset`. Unknown takes UTF-8 when the bytes are
// valid UTF-8 and CP932 otherwise; `usedCp932` tells which was taken.
std::string DecodeText(std::string_view bytes, Charset charset, bool* usedCp932 = nullptr);

}  // namespace kavel::interchange
