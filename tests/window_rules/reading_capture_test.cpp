/*
 * Checks that ReadingCapture, fed each input-method step as the text just committed plus the
 * composition shown afterwards, keeps as its reading the kana each committed segment was composed
 * from. Text committed without a composition is kept only when it is kana, and Clear must leave
 * the reading empty.
 */
#include "window_rules/reading_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace kavel {
namespace {

// Each step: what the input method commits, what it composes then.
using Step = std::pair<std::u32string, std::u32string>;

TEST(ReadingCapture, TakesTheKanaEachCommittedSegmentWasComposedFrom)
{
    // One scenario: a label for the failure trace, the input-method steps in order, and the
    // reading expected once every step has been fed.
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::u32string reading;
    };
    // In the first case the last composition before conversion is やまだ, so committing 山田 keeps やまだ,
    // while the partial compositions y and やまd are replaced by later ones; in the given-up case
    // the empty composition drops やま, so only すずき remains.
    const Case cases[] = {
        {"romaji typed, converted, committed",
         {{U"", U"y"}, {U"", U"や"}, {U"", U"やm"}, {U"", U"やま"}, {U"", U"やまd"}, {U"", U"やまだ"}, {U"", U"山田"},
          {U"山田", U""}},
         U"やまだ"},
        {"the reading shows while it is composed", {{U"", U"やまd"}, {U"", U"やま"}}, U"やま"},
        {"two segments with a full-width blank between them",
         {{U"", U"やまだ"}, {U"山田", U""}, {U"\u3000", U""}, {U"", U"たろう"}, {U"", U"太郎"}, {U"太郎", U""}},
         U"やまだ\u3000たろう"},
        {"the first segment committed, the rest still kana",
         {{U"", U"やまだたろう"}, {U"", U"山田たろう"}, {U"山田", U"たろう"}, {U"", U"太郎"}, {U"太郎", U""}},
         U"やまだたろう"},
        {"the first segment committed, the rest converted",
         {{U"", U"やまだたろう"}, {U"山田", U"太郎"}, {U"太郎", U""}}, U"やまだたろう"},
        {"katakana kept as composed", {{U"", U"まりあ"}, {U"", U"マリア"}, {U"マリア", U""}}, U"マリア"},
        {"half-width katakana kept", {{U"", U"ｽｽﾞｷ"}, {U"鈴木", U""}}, U"ｽｽﾞｷ"},
        {"kana committed as they are", {{U"", U"さとう"}, {U"さとう", U""}}, U"さとう"},
        {"a composition given up leaves nothing", {{U"", U"やま"}, {U"", U""}, {U"", U"すずき"}, {U"鈴木", U""}},
         U"すずき"},
        {"kana committed without a composition", {{U"あ", U""}}, U"あ"},
        {"letters committed without a composition", {{U"A", U""}, {U"", U"ー"}}, U"ー"},
    };
    // Each case gets a fresh capture, so no reading carries from one case into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReadingCapture capture;
        for (const auto& [committed, composing] : c.steps)
            capture.OnInputMethod(committed, composing);
        EXPECT_EQ(capture.Reading(), c.reading);
        // Clear is checked after every case, including ones whose reading is katakana, half-width
        // or a composition in progress.
        capture.Clear();
        EXPECT_TRUE(capture.Reading().empty());
    }
}

}  // namespace
}  // namespace kavel
