#include "readings/reading_key.h"

#include "platform/cp932.h"

#include <gtest/gtest.h>

namespace kavel {
namespace {

std::string KeyOf(std::string_view utf8)
{
    return ReadingKey(cp932::Literal(utf8));
}

// Keys compare as unsigned bytes, as the list's sort compares them.
int Compare(std::string_view a, std::string_view b)
{
    const int result = KeyOf(a).compare(KeyOf(b));
    return result < 0 ? -1 : result > 0 ? 1 : 0;
}

TEST(ReadingKey, SortsInTheOrderOfTheFiftySounds)
{
    struct Case {
        std::string_view first;
        std::string_view second;
        int order;  // -1: first before second, 0: alike
    };
    const Case cases[] = {
        {"あ", "い", -1},
        {"かとう", "さとう", -1},
        {"わたなべ", "を", -1},
        {"を", "ん", -1},
        {"さと", "さとう", -1},
        // hiragana, katakana and half-width katakana alike
        {"さとう", "サトウ", 0},
        {"さとう", "ｻﾄｳ", 0},
        {"がっこう", "ｶﾞｯｺｳ", 0},
        // small kana and marks after the plain kana, before the next one
        {"は", "ば", -1},
        {"ば", "ぱ", -1},
        {"ぱ", "ひ", -1},
        {"つ", "っ", -1},
        {"っ", "づ", -1},
        {"や", "ゃ", -1},
        {"う", "ヴ", -1},
        {"ヴ", "え", -1},
        // marks decide only where the plain kana agree, from the left
        {"はば", "ばは", -1},
        {"ばは", "はひ", -1},
        {"かっと", "かつら", -1},
        // the long-vowel mark is the vowel before it
        {"かー", "かあ", 1},
        {"かー", "かい", -1},
        {"こうじ", "こーじ", -1},
        {"こーじ", "こおじ", 1},
        {"きゃー", "きやあ", 1},
        // spaces and the middle dot are passed over
        {"さとう はなこ", "さとうはなこ", 0},
        {"さとう　はなこ", "さとう・はなこ", 0},
        // digits, then letters without case, then kana, then kanji
        {"9", "a", -1},
        {"Abe", "abe", 0},
        {"zeta", "あ", -1},
        {"ん", "亜", -1},
        {"亜", "唖", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Compare(c.first, c.second), c.order) << c.first << " : " << c.second;
        EXPECT_EQ(Compare(c.second, c.first), -c.order) << c.second << " : " << c.first;
    }
}

TEST(ReadingKey, PlainReadingsKeepShortKeys)
{
    // One byte a kana while every kana is plain, so most keys of names fit
    // the part of a key the list's sort compares at once.
    EXPECT_EQ(KeyOf("さとう はなこ").size(), 6U);
    EXPECT_EQ(KeyOf("").size(), 0U);
}

TEST(ReadingKey, TellsTheRowOfTheFirstSound)
{
    struct Case {
        std::string_view text;
        KanaRow row;
    };
    const Case cases[] = {
        {"あべ", KanaRow::A},       {"ヴァン", KanaRow::A},    {"ｶﾞｯｺｳ", KanaRow::Ka},  {"じろう", KanaRow::Sa},
        {"っ", KanaRow::Ta},        {"のむら", KanaRow::Na},   {"ぱく", KanaRow::Ha},   {"みうら", KanaRow::Ma},
        {"ゆうき", KanaRow::Ya},    {"りん", KanaRow::Ra},     {"をの", KanaRow::Wa},   {"ん", KanaRow::Wa},
        {"　さとう", KanaRow::Sa}, {"Abe", KanaRow::Other}, {"1番", KanaRow::Other}, {"亜紀", KanaRow::Other},
        {"ーあ", KanaRow::Other},   {"", KanaRow::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KanaRowOfKey(KeyOf(c.text)), c.row) << c.text;
}

}  // namespace
}  // namespace kavel
