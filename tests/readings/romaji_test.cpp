#include "readings/romaji.h"

#include "platform/cp932.h"

#include <gtest/gtest.h>

namespace kavel {
namespace {

TEST(Romaji, ReadsAsTheKanaItSpells)
{
    struct Case {
        std::string_view romaji;
        std::string_view kana;
    };
    const Case cases[] = {
        {"suzuki", "スズキ"},
        // Hepburn and kunrei
        {"shuu", "シュウ"},       {"syuu", "シュウ"},     {"tsu", "ツ"},         {"tu", "ツ"},
        {"chi", "チ"},            {"ti", "チ"},           {"fuji", "フジ"},      {"huzi", "フジ"},
        {"ja", "ジャ"},           {"zya", "ジャ"},        {"jya", "ジャ"},       {"cha", "チャ"},
        // n and nn, and Hepburn's m before b, m and p
        {"kanna", "カンナ"},      {"kan'i", "カンイ"},    {"konnichiha", "コンニチハ"},
        {"konnnichiha", "コンニチハ"}, {"konn", "コン"},    {"kanji", "カンジ"},   {"kenta", "ケンタ"},
        {"ken", "ケン"},          {"shimbun", "シンブン"}, {"nyo", "ニョ"},
        // doubled consonants, small kana, the long-vowel mark, spaces
        {"kitte", "キッテ"},      {"matcha", "マッチャ"}, {"xtu", "ッ"},         {"la", "ァ"},
        {"a-ru", "アール"},       {"taro yamada", "タロ ヤマダ"},
        // a consonant still being typed is left out
        {"suzuk", "スズ"},        {"tanakash", "タナカ"},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> kana = RomajiToKana(c.romaji);
        ASSERT_TRUE(kana.has_value()) << c.romaji;
        EXPECT_EQ(*kana, cp932::Literal(c.kana)) << c.romaji;
    }
}

TEST(Romaji, TextThatSpellsNoKanaIsNoRomaji)
{
    for (const std::string_view text : {"", "k", "sh", "qq", "xyz", "123", "a1", "taro@example", "-", "suzk"})
        EXPECT_FALSE(RomajiToKana(text).has_value()) << text;
}

}  // namespace
}  // namespace kavel
