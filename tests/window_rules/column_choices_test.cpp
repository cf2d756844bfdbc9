/*
 * Tests the column-choice rows kept under the [list] titleN keys of kavel.ini. Each test prepares
 * the settings file in the fixture's program folder, reads the rows with ReadColumnEntries, may
 * change them and writes them back with WriteColumnEntries. It then checks either the rows or the
 * exact bytes of the file. Texts reduces the rows to their texts so that a whole order can be
 * compared at once.
 */
#include "window_rules/column_choices.h"

#include "document/field_titles.h"
#include "document/user_file.h"
#include "document_fixture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace kavel {
namespace {

using test::Sjis;

class ColumnChoices : public test::ProgramFolderTest {
protected:
    static std::vector<std::string> Texts(const std::vector<ColumnEntry>& entries)
    {
        std::vector<std::string> texts;
        for (const ColumnEntry& entry : entries)
            texts.push_back(entry.text);
        return texts;
    }
};

TEST_F(ColumnChoices, FirstStartListsTheDefaultOrder)
{
    RunFirstRunSetup();
    const std::vector<ColumnEntry> entries = ReadColumnEntries();
    EXPECT_EQ(Texts(entries),
              (std::vector<std::string>{Sjis("名前"), Sjis("グループ名"), Sjis("性別"), Sjis("メールアドレス"), "URL",
                                        Sjis("年齢"), Sjis("血液型"), Sjis("住所"), Sjis("電話"), Sjis("メモ１"),
                                        Sjis("メモ２"), Sjis("ふりがな")}));
    for (const ColumnEntry& entry : entries) {
        SCOPED_TRACE(entry.field);
        // Fields 3, 4, 5 and 12 start hidden and all others shown; only fields 8 and above may be
        // renamed.
        EXPECT_EQ(entry.shown, entry.field != 3 && entry.field != 4 && entry.field != 5 && entry.field != 12);
        EXPECT_EQ(entry.renamable, entry.field >= 8);
    }
}

TEST_F(ColumnChoices, MissingTitlesComeLastWithTheirDefaults)
{
    // Only titles 1, 8, 9 and 10 place a row: title2 and title11 have empty texts and the other
    // keys are absent, so those fields follow the placed rows in field-number order with default
    // texts. Field 1 keeps its default text even though the key says Name, since it is below 8.
    // Tel and Memo share position 2 and keep their key order.
    Write("kavel.ini", "[list]\r\ntitle1=Name,1,1,80\r\ntitle2=\r\ntitle8=Home,0,1,90\r\ntitle9=Tel,2,0,70\r\n"
                       "title10=Memo,2,1\r\ntitle11=,5,1,60\r\n");
    const std::vector<ColumnEntry> entries = ReadColumnEntries();
    EXPECT_EQ(Texts(entries), (std::vector<std::string>{"Home", Sjis("名前"), "Tel", "Memo", Sjis("グループ名"), "URL",
                                                        Sjis("メールアドレス"), Sjis("性別"), Sjis("血液型"),
                                                        Sjis("年齢"), Sjis("メモ２"), Sjis("ふりがな")}));
    EXPECT_EQ(entries.back().position, kUnplacedPosition);
    // A row whose key was missing is hidden, although the group name shows in the first-start
    // defaults.
    EXPECT_FALSE(entries[4].shown);
    EXPECT_TRUE(entries[3].shown);
}

TEST_F(ColumnChoices, WriteBackNumbersTheRowsAndKeepsEveryWidth)
{
    Write("kavel.ini", "[list]\r\ntitle1=Name,1,1,80\r\ntitle2=G,0,0,x7\r\ntitle8=Home,0,1,90\r\n");
    std::vector<ColumnEntry> rows = ReadColumnEntries();
    // The front row is the group name: title2 and title8 share position 0, and title2's key comes
    // first.
    rows.front().shown = !rows.front().shown;
    WriteColumnEntries(rows);
    // Positions are renumbered from 0 in row order, and existing keys are rewritten in place with
    // their widths kept as written, even x7. Missing fields are appended in field order with an
    // empty width. Field 12 gets no key.
    EXPECT_EQ(Read("kavel.ini"),
              Sjis("[list]\r\ntitle1=名前,2,1,80\r\ntitle2=グループ名,0,1,x7\r\ntitle8=Home,1,1,90\r\n"
                   "title3=URL,3,0,\r\ntitle4=メールアドレス,4,0,\r\ntitle5=性別,5,0,\r\ntitle6=血液型,6,0,\r\n"
                   "title7=年齢,7,0,\r\ntitle9=電話,8,0,\r\ntitle10=メモ１,9,0,\r\ntitle11=メモ２,10,0,\r\n"));
}

// The reading has no key until the user shows it, renames it or puts it
// before another column; a key once written is kept.
TEST_F(ColumnChoices, TheReadingIsWrittenOnlyOnceTheUserChoseSomethingForIt)
{
    // Each case starts from first-run settings, applies change to the rows read back and writes
    // them. It then expects title12 to be absent, or to hold exactly the text given.
    struct Case {
        const char* what;
        std::function<void(std::vector<ColumnEntry>&)> change;
        const char* title12;  // nullptr: no key
    };
    const auto reading = [](std::vector<ColumnEntry>& rows) -> ColumnEntry& { return rows.back(); };
    const Case cases[] = {
        {"left as it came", [](std::vector<ColumnEntry>&) {}, nullptr},
        {"another column hidden", [](std::vector<ColumnEntry>& rows) { rows.front().shown = false; }, nullptr},
        {"shown", [&](std::vector<ColumnEntry>& rows) { reading(rows).shown = true; }, "ふりがな,11,1,"},
        {"renamed", [&](std::vector<ColumnEntry>& rows) { reading(rows).text = Sjis("よみ"); }, "よみ,11,0,"},
        {"moved up", [](std::vector<ColumnEntry>& rows) { std::swap(rows[10], rows[11]); }, "ふりがな,10,0,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file is emptied first so that a title12 key written by the previous case cannot
        // carry over.
        Write("kavel.ini", "");
        RunFirstRunSetup();
        std::vector<ColumnEntry> rows = ReadColumnEntries();
        ASSERT_EQ(rows.back().field, kReadingField);
        c.change(rows);
        WriteColumnEntries(rows);
        const std::string ini = Read("kavel.ini");
        const std::size_t key = ini.find("title12=");
        if (c.title12 == nullptr) {
            EXPECT_EQ(key, std::string::npos) << ini;
            continue;
        }
        ASSERT_NE(key, std::string::npos);
        // Adding 8 skips over "title12=" to the value, which runs up to the next CR LF.
        EXPECT_EQ(ini.substr(key + 8, ini.find("\r\n", key) - key - 8), Sjis(c.title12));

        // Stored once, it stays stored when put back as it came.
        rows = ReadColumnEntries();
        const auto stored = std::find_if(rows.begin(), rows.end(),
                                         [](const ColumnEntry& entry) { return entry.field == kReadingField; });
        // Rotating the stored row to the end and restoring its default text and hidden flag puts
        // it back as it first came.
        std::rotate(stored, stored + 1, rows.end());
        reading(rows).shown = false;
        reading(rows).text = Sjis("ふりがな");
        WriteColumnEntries(rows);
        EXPECT_NE(Read("kavel.ini").find("title12=" + Sjis("ふりがな") + ",11,0,"), std::string::npos);
    }
}

}  // namespace
}  // namespace kavel
