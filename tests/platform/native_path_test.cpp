/*
 * Checks that PathFromCp932 turns CP932 path bytes into a native path. A lone backslash byte
 * becomes a slash and characters are decoded to UTF-8. A 0x5C byte that completes a double-byte
 * character stays inside that character.
 */
#include "platform/native_path.h"

#include <gtest/gtest.h>

namespace kavel {
namespace {

TEST(PathFromCp932, TurnsSeparatorsAndDecodesCharacters)
{
    struct Case {
        const char* what;
        std::string cp932;
        std::string native;
    };
    // Pairs that don't decode, and lead bytes without a valid second byte, each become U+FFFD
    // (bytes EF BF BD). A lead byte followed by a space leaves the space in place.
    const Case cases[] = {
        {"relative name", "data\\user\\userfile.dat", "data/user/userfile.dat"},
        {"folder with a final backslash", "data\\", "data/"},
        {"absolute name stays absolute", "/home/u/x.ini", "/home/u/x.ini"},
        {"leading backslashes", "\\\\server\\x", "//server/x"},
        {"trail byte 0x5C of 表 and ソ is no separator", "\x95\x5C\\\x83\x5C\\a", "表/ソ/a"},
        {"trail byte 0x5C at the end", "\x8F\x5C", "十"},
        {"kana and kanji", "\x83\x4A\x83\x94\x83\x46\x83\x8B\\\x8A\xBF\x8E\x9A.dat", "カヴェル/漢字.dat"},
        {"half-width katakana", "\xB1\\\xDD", "ｱ/ﾝ"},
        {"undecodable pair", "a\\\x85\x40\\b", "a/\xEF\xBF\xBD/b"},
        {"lead byte and 0x5C make one character", "a\x81\\b", "a―b"},
        {"lone lead byte before a separator", "a\x81 \\b", "a\xEF\xBF\xBD /b"},
        {"lone lead byte at the end", "a\\\x95", "a/\xEF\xBF\xBD"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PathFromCp932(c.cp932).native(), c.native);
    }
}

}  // namespace
}  // namespace kavel
