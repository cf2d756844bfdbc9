/*
 * Tests the search helpers built from the [list] titles in kavel.ini: the search targets are the
 * shown column titles in column order without the group name, FindFieldNumber maps a title's text
 * to its title number, and SexSearchCode turns typed text into a sex code.
 */
#include "window_rules/search_request.h"

#include "document/user_file.h"
#include "document_fixture.h"
#include "window_rules/list_texts.h"

#include <string>
#include <vector>

namespace kavel {
namespace {

using test::Sjis;

class SearchRequest : public test::ProgramFolderTest {};

TEST_F(SearchRequest, TargetsAreTheShownColumnsWithoutTheGroupName)
{
    // Before first-run setup no titles exist, so there is nothing to search.
    EXPECT_TRUE(SearchTargets().empty());
    RunFirstRunSetup();
    EXPECT_EQ(SearchTargets(), (std::vector<std::string>{Sjis("名前"), Sjis("年齢"), Sjis("血液型"), Sjis("住所"),
                                                         Sjis("電話"), Sjis("メモ１"), Sjis("メモ２")}));
    // Title 3 has 2 as its third value and is left out with the group name title2; the rest come
    // ordered by their second value (1, 3, 11), so Tel appears twice.
    Write("kavel.ini", Sjis("[list]\r\ntitle2=グループ名,0,1,9\r\ntitle12=ふりがな,3,1\r\ntitle9=Tel,1,1\r\n"
                            "title8=Tel,11,1\r\ntitle3=URL,2,2\r\n"));
    EXPECT_EQ(SearchTargets(), (std::vector<std::string>{"Tel", Sjis("ふりがな"), "Tel"}));
}

TEST_F(SearchRequest, FieldNumberIsTheFirstTitleOfThatText)
{
    Write("kavel.ini", "[list]\r\ntitle9=Tel,1,1\r\ntitle8=Tel,0,1\r\ntitle12=Yomi,3,1\r\n");
    // Both titles read Tel; 8 is returned though title9 comes first in the file, so the lowest
    // title number wins.
    EXPECT_EQ(FindFieldNumber("Tel"), 8);
    // Field 12 holds the reading, searched as the others are.
    EXPECT_EQ(FindFieldNumber("Yomi"), 12);
    // Text that matches no title gives no field number.
    EXPECT_EQ(FindFieldNumber("Spare"), std::nullopt);
}

TEST(SearchRequestSex, TextsGiveTheirCodes)
{
    struct Case {
        const char* text;
        int code;
    };
    // Only one sign or word for male (1), female (2) or unknown gives its code; doubled signs,
    // both sexes, digits or a trailing space give 9.
    const Case cases[] = {{"♂", 1}, {"男", 1}, {"男性", 1}, {"♀", 2}, {"女", 2}, {"女性", 2},
                          {"不", kUnknownSexSearchCode}, {"明", kUnknownSexSearchCode},
                          {"不明", kUnknownSexSearchCode}, {"1", 9}, {"男女", 9}, {"♂♂", 9}, {"男 ", 9}};
    for (const Case& c : cases)
        EXPECT_EQ(SexSearchCode(Sjis(c.text)), c.code) << c.text;
}

}  // namespace
}  // namespace kavel
