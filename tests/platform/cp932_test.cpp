/*
 * Checks the CP932 codec and its byte-level text helpers, first against fixed cases and then
 * against the system iconv for every one- and two-byte sequence that starts at 0x80 or above. The
 * decode tests compare ToUtf8 output with the expected UTF-8. The encode tests check FromUtf8's
 * bytes, its ok() flag and its list of code points it cannot hold. The text-helper tests pin the
 * edges of the lead and trail byte ranges and show that searches step by character, so a 0x5C
 * trail byte is never taken for a backslash.
 */
#include "platform/cp932.h"

#include <gtest/gtest.h>
#include <iconv.h>

namespace kavel::cp932 {
namespace {

// `what` labels the case in SCOPED_TRACE output; std::string lets the NUL case carry an embedded
// zero byte.
struct DecodeCase {
    const char* what;
    std::string bytes;
    std::string utf8;
};

TEST(Cp932Codec, DecodesRealBytes)
{
    const DecodeCase cases[] = {
        {"ascii with backslash and tilde", "a\\b~", "a\\b~"},
        {"kana", "\x83\x4A\x83\x94\x83\x46\x83\x8B", "カヴェル"},
        {"kanji", "\x8A\xBF\x8E\x9A", "漢字"},
        {"full-width comma and space", "\x81\x43\x81\x40", "，　"},
        {"NEC extension circled one", "\x87\x40", "①"},
        {"NEC-selected IBM extension", "\xED\x40", "纊"},
        {"IBM extension", "\xFA\x40\xFA\x5C", "ⅰ纊"},
        {"wave dash", "\x81\x60", "～"},
        {"trail byte 0x5C", "\x83\x5C\x95\x5C", "ソ表"},
        {"half-width katakana", "\xB1\xDD", "ｱﾝ"},
        {"NUL kept", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ToUtf8(c.bytes), c.utf8);
    }
}

TEST(Cp932Codec, UndecodableBytesBecomeReplacementCharacters)
{
    // Each undecodable character gives exactly one U+FFFD. The unassigned pair 0x85 0x40 gives
    // one, while 0x83 before ',' gives one and leaves the comma to decode on its own, because ','
    // is not a trail byte.
    const DecodeCase cases[] = {
        {"single 0x80", "a\x80z", "a\uFFFDz"},
        {"single 0xA0 and 0xFD", "\xA0\xFD", "\uFFFD\uFFFD"},
        {"unassigned pair is one character", "\x85\x40z", "\uFFFDz"},
        {"lone lead byte before a comma keeps the comma", "\x83,x", "\uFFFD,x"},
        {"lone lead byte at the end", "ab\x83", "ab\uFFFD"},
        {"good text after bad", "\xFF\x83\x4A", "\uFFFDカ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ToUtf8(c.bytes), c.utf8);
    }
}

// What iconv makes of `bytes`, a sequence that does not convert becoming one
// U+FFFD for the character it starts.
std::string DecodedByIconv(std::string_view bytes)
{
    iconv_t cd = iconv_open("UTF-8", "CP932");
    std::string utf8;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        char* in = const_cast<char*>(bytes.data() + pos);
        std::size_t inLeft = bytes.size() - pos;
        char buffer[64];
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
        utf8.append(buffer, static_cast<std::size_t>(out - buffer));
        // inLeft counts the bytes iconv did not consume, so pos lands on the first byte of the
        // character it stopped at.
        pos = bytes.size() - inLeft;
        if (result == static_cast<std::size_t>(-1)) {
            utf8 += "\xEF\xBF\xBD";
            // Skipping by CharLengthAt makes both decoders resume at the same byte; for "\x83,x"
            // the lone lead counts as one byte, so the comma is converted on the next pass.
            pos += CharLengthAt(bytes, pos);
            // Null buffers reset cd's conversion state before the next pass.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return utf8;
}

TEST(Cp932Codec, DecodesEveryOneAndTwoByteSequenceAsIconvDoes)
{
    // Covers 128 single bytes and 128 × 256 pairs; the trailing 'x' shows whether decoding resumes
    // correctly after a bad pair.
    for (int first = 0x80; first < 0x100; ++first) {
        const std::string alone(1, static_cast<char>(first));
        // ASSERT stops at the first mismatch instead of reporting up to 32,896 of them.
        ASSERT_EQ(ToUtf8(alone), DecodedByIconv(alone)) << first;
        for (int second = 0; second < 0x100; ++second) {
            const std::string pair = {static_cast<char>(first), static_cast<char>(second), 'x'};
            ASSERT_EQ(ToUtf8(pair), DecodedByIconv(pair)) << first << " " << second;
        }
    }
}

TEST(Cp932Codec, EncodesAndRoundTrips)
{
    const std::string samples[] = {"カヴェル", "漢字，　", "①纊ⅰ", "～ソ表", "ｱﾝ", "plain"};
    for (const auto& text : samples) {
        SCOPED_TRACE(text);
        const Encoded encoded = FromUtf8(text);
        EXPECT_TRUE(encoded.ok());
        EXPECT_EQ(ToUtf8(encoded.bytes), text);
    }
    // 纊 decodes from both \xED\x40 and \xFA\x5C in the cases above, and encoding must pick
    // \xFA\x5C.
    EXPECT_EQ(FromUtf8("纊").bytes, "\xFA\x5C");
    EXPECT_EQ(FromUtf8("≒").bytes, "\x81\xE0");
}

TEST(Cp932Codec, TakesJisFormsOfLookAlikes)
{
    // The look-alikes map to the codes that decode to the full-width forms; \x81\x60 decodes to ～,
    // not 〜, so these three do not round-trip.
    const Encoded encoded = FromUtf8("〜‖−");
    EXPECT_TRUE(encoded.ok());
    EXPECT_EQ(encoded.bytes, "\x81\x60\x81\x61\x81\x7C");
}

TEST(Cp932Codec, ReportsCharactersItCannotHold)
{
    const Encoded encoded = FromUtf8("a¥b€c한😀d");
    EXPECT_EQ(encoded.bytes, "abcd");
    EXPECT_EQ(encoded.unrepresentable, (std::vector<char32_t>{U'¥', U'€', U'한', U'😀'}));

    // \xC3 opens a two-byte UTF-8 sequence, but '(' cannot continue it, so ok() turns false, the
    // broken byte is dropped and '(' is kept.
    const Encoded malformed = FromUtf8("x\xC3(y");
    EXPECT_FALSE(malformed.ok());
    EXPECT_EQ(malformed.bytes, "x(y");
}

TEST(Cp932Text, LeadAndTrailByteRanges)
{
    // The checks pin the edges 0x81, 0x9F, 0xE0 and 0xFC; 0xB1 is outside because it is a
    // half-width katakana byte.
    EXPECT_TRUE(IsLeadByte(0x81));
    EXPECT_TRUE(IsLeadByte(0x9F));
    EXPECT_TRUE(IsLeadByte(0xE0));
    EXPECT_TRUE(IsLeadByte(0xFC));
    EXPECT_FALSE(IsLeadByte(0x80));
    EXPECT_FALSE(IsLeadByte(0xA0));
    EXPECT_FALSE(IsLeadByte(0xB1));
    EXPECT_FALSE(IsLeadByte(0xFD));
    EXPECT_TRUE(IsTrailByte(0x40));
    EXPECT_TRUE(IsTrailByte(0x5C));
    EXPECT_TRUE(IsTrailByte(0x7E));
    EXPECT_FALSE(IsTrailByte(0x7F));
    EXPECT_TRUE(IsTrailByte(0x80));
    EXPECT_FALSE(IsTrailByte(0x3F));
    EXPECT_FALSE(IsTrailByte(0xFD));
}

TEST(Cp932Text, TrailByteBackslashIsNeverASeparator)
{
    // Bytes: 0x83 0x5C for ソ, a real backslash at index 2, 'x', then 0x95 0x5C for 表.
    const std::string text = "\x83\x5C\\x\x95\x5C";  // ソ\x表
    EXPECT_EQ(FindSingleByteChar(text, '\\'), 2u);
    EXPECT_EQ(FindSingleByteChar(text, '\\', 3), std::string::npos);
    EXPECT_TRUE(IsTrailByteAt(text, 1));
    EXPECT_FALSE(IsTrailByteAt(text, 2));
    EXPECT_TRUE(IsTrailByteAt(text, 5));
    EXPECT_EQ(ReplaceSingleByteChar(text, '\\', '/'), "\x83\x5C/x\x95\x5C");
}

TEST(Cp932Text, LoneLeadByteCountsAsOneByte)
{
    const std::string text = "\x83,\x83";
    EXPECT_EQ(CharLengthAt(text, 0), 1u);
    EXPECT_EQ(FindSingleByteChar(text, ','), 1u);
    EXPECT_FALSE(IsTrailByteAt(text, 1));
    EXPECT_EQ(CharLengthAt(text, 2), 1u);
}

TEST(Cp932Text, FoldsOnlySingleByteAsciiLetters)
{
    // \x83\x41 keeps its 0x41 because that byte is a trail byte, while the final single-byte Z
    // becomes z.
    EXPECT_EQ(FoldAsciiCase("AbC\x83\x41Z"), "abc\x83\x41z");
    EXPECT_NE(FoldAsciiCase("\x83\x41"), FoldAsciiCase("\x83\x61"));
}

}  // namespace
}  // namespace kavel::cp932
