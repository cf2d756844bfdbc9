#pragma once

// Code page 932 (Shift_JIS) text: the double-byte rules every separator search
// follows, and the one codec between CP932 bytes and Unicode (UTF-8).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kavel::cp932 {

// 0x81-0x9F and 0xE0-0xFC start a double-byte character.
constexpr bool IsLeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// 0x40-0x7E and 0x80-0xFC may follow a lead byte.
constexpr bool IsTrailByte(unsigned char byte)
{
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// Length (1 or 2) of the character starting at `pos`. A lead byte takes the
// next byte with it only when that byte is a trail byte, so a damaged
// character never swallows a separator.
inline std::size_t CharLengthAt(std::string_view text, std::size_t pos)
{
    if (pos + 1 < text.size() && IsLeadByte(static_cast<unsigned char>(text[pos]))
        && IsTrailByte(static_cast<unsigned char>(text[pos + 1])))
        return 2;
    return 1;
}

// The longest start of `text` of at most `maxBytes` bytes that ends between
// two characters.
std::string_view CharacterPrefix(std::string_view text, std::size_t maxBytes);

// First position at or after `from` where the single-byte character `ch`
// stands, stepping over double-byte characters; npos when there is none.
std::size_t FindSingleByteChar(std::string_view text, char ch, std::size_t from = 0);

// True when the byte at `pos` is the second byte of a double-byte character,
// reading the text from its start.
bool IsTrailByteAt(std::string_view text, std::size_t pos);

// True when `part` occurs in `text` starting on a character, never on the
// second byte of a double-byte one.
bool ContainsOnCharacter(std::string_view text, std::string_view part);

// Replaces every single-byte `from` by `to`, leaving the second bytes of
// double-byte characters alone (so the 0x5C inside "ソ" is never a backslash).
std::string ReplaceSingleByteChar(std::string_view text, char from, char to);

// Lowercases the ASCII letters that stand as single-byte characters.
std::string FoldAsciiCase(std::string_view text);

// Appends the UTF-8 bytes of the code point `cp`.
void AppendUtf8(std::string& out, char32_t cp);

// Bytes to UTF-8. Never fails: every byte or byte pair that does not decode
// becomes U+FFFD.
std::string ToUtf8(std::string_view cp932);

struct Encoded {
    std::string bytes;                     // the CP932 text, without the refused characters
    std::vector<char32_t> unrepresentable; // characters CP932 cannot hold, in order
    bool ok() const { return unrepresentable.empty(); }
};

// UTF-8 to bytes. A character is refused when CP932 has no byte sequence that
// decodes back to the same character (for example "¥", which would come back
// as a backslash). Malformed UTF-8 is refused as U+FFFD.
Encoded FromUtf8(std::string_view utf8);

// The CP932 bytes of one of the program's own texts, written in the source as
// UTF-8 (every such text is one CP932 can hold).
std::string Literal(std::string_view utf8);

}  // namespace kavel::cp932
