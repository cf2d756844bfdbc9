#include "readings/kana_fold.h"

#include "platform/cp932.h"

#include <gtest/gtest.h>

namespace kavel {
namespace {

std::string Sjis(std::string_view utf8)
{
    return cp932::Literal(utf8);
}

TEST(KanaFold, FoldsToOneForm)
{
    EXPECT_EQ(FoldText(Sjis("ＡｂＣ１　ｶﾞﾊﾟｱがＺ")), "abc1 " + Sjis("ガパアガ") + "z");
    // A lone lead byte and bytes that are no character stay as they are.
    EXPECT_EQ(FoldText("A\x81" "1\xFD"), "a\x81" "1\xFD");
}

}  // namespace
}  // namespace kavel
