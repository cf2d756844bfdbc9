/*
 * Tests ReadingSuggester, which turns a CP932 name into a hiragana reading using its dictionary. A
 * space in the name is kept in the reading. Any part with no known reading makes the whole
 * suggestion empty.
 */
#include "readings/reading_suggester.h"

#include "platform/cp932.h"

#include <gtest/gtest.h>

namespace kavel {
namespace {

TEST(ReadingSuggester, ReadsNamesAsTheyAreMostOftenRead)
{
    ReadingSuggester suggester;
    ASSERT_TRUE(suggester.IsAvailable());
    struct Case {
        std::string_view name;
        std::string_view reading;  // empty: no suggestion
    };
    const Case cases[] = {
        {"佐藤", "さとう"},
        {"渡辺", "わたなべ"},
        {"長谷川", "はせがわ"},
        {"鈴木 一郎", "すずき いちろう"},
        {"高橋　花子", "たかはし　はなこ"},
        {"田中太郎", "たなかたろう"},
        {"サクラ", "さくら"},
        {"ヴァン", "ヴぁん"},
        // nothing Japanese to read, or a part no reading is known of
        {"John Smith", ""},
        {"山田 John", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(suggester.Suggest(cp932::Literal(c.name)), cp932::Literal(c.reading)) << c.name;
}

TEST(ReadingSuggester, WithoutItsDictionarySuggestsNothing)
{
    // A dictionary path that does not exist makes the suggester unavailable, and Suggest then
    // returns an empty string instead of failing.
    ReadingSuggester suggester("/nonexistent/dictionary");
    EXPECT_FALSE(suggester.IsAvailable());
    EXPECT_EQ(suggester.Suggest(cp932::Literal("佐藤")), "");
}

}  // namespace
}  // namespace kavel
