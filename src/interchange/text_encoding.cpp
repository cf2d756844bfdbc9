/*
 * Converts byte strings in several encodings into UTF-8 without ever failing. SequenceLengthAt is
 * the one UTF-8 check, and IsValidUtf8 and SanitizeUtf8 both step through input with it.
 * Utf16ToUtf8 pairs surrogates into code points and appends them through cp932::AppendUtf8.
 * DecodeText picks the decoder: when the charset is Unknown, it takes UTF-8 if the bytes validate
 * and CP932 otherwise. Any unit that cannot be decoded is replaced by kReplacement.
 */
#include "interchange/text_encoding.h"

#include "platform/cp932.h"

#include <algorithm>
#include <array>

namespace kavel::interchange {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the valid UTF-8 sequence at `pos`, or 0 when none starts there.
std::size_t SequenceLengthAt(std::string_view text, std::size_t pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    // The narrowed second-byte ranges reject overlong forms (E0, F0), surrogates (ED) and code
    // points above U+10FFFF (F4). C0, C1 and F5 or higher fall through to 0. For example, ED A0 80
    // fails because A0 is above 9F.
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead == 0xE0) { length = 3; low = 0xA0; }
    else if (lead == 0xED) { length = 3; high = 0x9F; }
    else if (lead >= 0xE1 && lead <= 0xEF) length = 3;
    else if (lead == 0xF0) { length = 4; low = 0x90; }
    else if (lead == 0xF4) { length = 4; high = 0x8F; }
    else if (lead >= 0xF1 && lead <= 0xF3) length = 4;
    else return 0;
    // A sequence cut off by the end of the text counts as invalid, and no byte past the end is
    // read.
    if (pos + length > text.size())
        return 0;
    const auto second = static_cast<unsigned char>(text[pos + 1]);
    if (second < low || second > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if ((static_cast<unsigned char>(text[pos + i]) & 0xC0) != 0x80)
            return 0;
    return length;
}

}  // namespace

std::string AsciiUpper(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

bool IsValidUtf8(std::string_view bytes)
{
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t length = SequenceLengthAt(bytes, pos);
        if (length == 0)
            return false;
        pos += length;
    }
    return true;
}

std::string SanitizeUtf8(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t length = SequenceLengthAt(bytes, pos);
        // Only one byte is consumed on failure, so E3 81 41 gives two replacements and then "A":
        // E3 fails on its third byte, then 81 starts nothing.
        if (length == 0) {
            text += kReplacement;
            ++pos;
        } else {
            text.append(bytes.substr(pos, length));
            pos += length;
        }
    }
    return text;
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian)
{
    const auto unitAt = [&](std::size_t pos) -> char32_t {
        const auto first = static_cast<unsigned char>(bytes[pos]);
        const auto second = static_cast<unsigned char>(bytes[pos + 1]);
        // Builds one 16-bit unit from two bytes in the chosen byte order.
        return bigEndian ? (first << 8 | second) : (second << 8 | first);
    };
    std::string text;
    text.reserve(bytes.size());
    std::size_t pos = 0;
    for (; pos + 1 < bytes.size(); pos += 2) {
        const char32_t unit = unitAt(pos);
        // For example, D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (unit >= 0xD800 && unit <= 0xDBFF && pos + 3 < bytes.size()) {
            const char32_t low = unitAt(pos + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cp932::AppendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                // Together with the loop step, this consumes four bytes.
                pos += 2;
                continue;
            }
        }
        // A high surrogate without a following low one, or a low surrogate on its own, is
        // replaced.
        if (unit >= 0xD800 && unit <= 0xDFFF)
            text += kReplacement;
        else
            cp932::AppendUtf8(text, unit);
    }
    // An odd final byte is left over by the loop.
    if (pos < bytes.size())
        text += kReplacement;
    return text;
}

std::string Latin1ToUtf8(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        if (code < 0x80) {
            text += byte;
        } else {
            // Bytes 0x80 to 0xFF become two bytes; for example, 0xE9 becomes C3 A9.
            text += static_cast<char>(0xC0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return text;
}

Charset CharsetNamed(std::string_view name)
{
    // Matching against the upper-cased copy ignores case. Any unlisted name, US-ASCII included,
    // gives Unknown.
    const std::string upper = AsciiUpper(name);
    static constexpr std::array<std::string_view, 8> cp932Names = {
        "SHIFT_JIS", "SHIFT-JIS", "SJIS", "X-SJIS", "CP932", "MS932", "WINDOWS-31J", "CSWINDOWS31J"};
    if (std::find(cp932Names.begin(), cp932Names.end(), upper) != cp932Names.end())
        return Charset::Cp932;
    if (upper == "UTF-8" || upper == "UTF8")
        return Charset::Utf8;
    if (upper == "ISO-8859-1" || upper == "ISO8859-1" || upper == "LATIN1")
        return Charset::Latin1;
    return Charset::Unknown;
}

std::string DecodeText(std::string_view bytes, Charset charset, bool* usedCp932)
{
    // Empty input validates, so it is taken as UTF-8.
    if (charset == Charset::Unknown)
        charset = IsValidUtf8(bytes) ? Charset::Utf8 : Charset::Cp932;
    // This reports the guessed charset as well as one that was given.
    if (usedCp932 != nullptr)
        *usedCp932 = charset == Charset::Cp932;
    switch (charset) {
    case Charset::Cp932: return cp932::ToUtf8(bytes);
    case Charset::Latin1: return Latin1ToUtf8(bytes);
    // Declared UTF-8 still goes through sanitizing, so its invalid bytes become replacements.
    default: return SanitizeUtf8(bytes);
    }
}

}  // namespace kavel::interchange
