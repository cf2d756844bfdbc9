/*
 * Checks the record splitters and composers. A quoted record writes each field in double quotes
 * followed by a comma, and SplitQuotedField takes fields back off the front of a string_view.
 * SplitField does the same for plain comma-separated records. Both splitters shrink the view they
 * are given and keep returning empty fields once it runs out, which is why the tests ask for more
 * fields than were written.
 */
#include "storage/records.h"

#include <gtest/gtest.h>
#include <vector>

namespace kavel {
namespace {

// Takes exactly count fields, so any asked for beyond the end come back empty.
std::vector<std::string> SplitQuoted(std::string_view line, int count)
{
    std::vector<std::string> fields;
    for (int i = 0; i < count; ++i)
        fields.emplace_back(SplitQuotedField(line));
    return fields;
}

TEST(QuotedRecord, ComposerWritesEveryFieldQuotedAndFollowedByAComma)
{
    EXPECT_EQ(ComposeQuotedRecord({"a", "b", "c"}), "\"a\",\"b\",\"c\",");
    EXPECT_EQ(ComposeQuotedRecord({"", "", "", "0"}), "\"\",\"\",\"\",\"0\",");
    std::string line = "prefix";
    const std::string_view fields[] = {"x"};
    AppendQuotedRecord(line, fields);
    EXPECT_EQ(line, "prefix\"x\",");
}

TEST(QuotedRecord, SplitReturnsTheComposedFieldsThenEmptyFields)
{
    struct Case {
        const char* what;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"plain text", {"code", "\x96\xBC\x91\x4F", "g", "1"}},
        {"empty first field, an old-format person without a name", {"", "g", "1"}},
        {"every field empty", {"", "", ""}},
        {"quote inside a field", {"x", "a\"b", "y"}},
        {"field ending in a quote", {"x", "ab\"", "y"}},
        {"empty later fields", {"x", "", "", "z", ""}},
        {"trail byte 0x5C and full-width comma", {"x", "\x83\x5C\x81\x43", "y"}},
        {"last field longer than 99 bytes", {"x", std::string(300, 'L')}},
        {"fields of 15 to 33 bytes, quotes at their edges",
         {std::string(15, 'a'), std::string(16, 'b') + "\"", "\"" + std::string(17, 'c'), std::string(33, 'd'),
          "e\"" + std::string(14, 'e') + "\"e"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string_view> views(c.fields.begin(), c.fields.end());
        const std::string line = ComposeQuotedRecord(views);
        std::vector<std::string> expected = c.fields;
        // Three extra reads past the last field must each give an empty field.
        expected.insert(expected.end(), {"", "", ""});
        EXPECT_EQ(SplitQuoted(line, static_cast<int>(expected.size())), expected);
    }
}

TEST(QuotedRecord, QuoteCommaInsideAFieldShiftsTheLaterFields)
{
    // The one field x",y comes back as x and ,y, so c moves to fourth place and a fifth, empty
    // field follows.
    EXPECT_EQ(SplitQuoted("\"a\",\"x\",y\",\"c\",", 5),
              (std::vector<std::string>{"a", "x", ",y", "c", ""}));
}

TEST(QuotedRecord, PlainRecordsReadLikeSplitField)
{
    const std::string_view line = "\x96\xBC\x91\x4F,0,1,100";
    std::string_view quotedRest = line;
    std::string_view plainRest = line;
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(SplitQuotedField(quotedRest), SplitField(plainRest)) << "field " << i;
}

TEST(QuotedRecord, PlainFieldEndingInAQuoteTakesTheCommasBeforeIt)
{
    EXPECT_EQ(SplitQuoted("a,b\",c", 4), (std::vector<std::string>{"a,b", "", "c", ""}));
}

TEST(QuotedRecord, ALoneQuoteRestGivesEmptyFieldsAndStays)
{
    std::string_view rest = "\"";
    EXPECT_EQ(SplitQuotedField(rest), "");
    // The view is not consumed here, so a loop must bound its count rather than wait for the view
    // to empty.
    EXPECT_EQ(rest, "\"");
    EXPECT_EQ(SplitQuotedField(rest), "");
}

TEST(PlainRecord, SplitsTitleSettings)
{
    std::string_view rest = "\x96\xBC\x91\x4F,0,1,100";
    EXPECT_EQ(SplitField(rest), "\x96\xBC\x91\x4F");
    EXPECT_EQ(SplitField(rest), "0");
    EXPECT_EQ(SplitField(rest), "1");
    EXPECT_EQ(SplitField(rest), "100");
    EXPECT_EQ(SplitField(rest), "");
    EXPECT_EQ(SplitField(rest), "");

    std::string_view empties = ",,";
    EXPECT_EQ(SplitField(empties), "");
    EXPECT_EQ(SplitField(empties), "");
    EXPECT_EQ(SplitField(empties), "");
    // Two commas hold three empty fields, and the third read leaves the view empty.
    EXPECT_TRUE(empties.empty());
}

}  // namespace
}  // namespace kavel
