/*
 * Checks sorting by readings on a book whose list shows only the name and reading columns. The
 * reading column orders people by the fifty sounds, whatever kana a reading is written in, and
 * falls back to a suggested reading or to the name. The name column keeps its byte order until the
 * options dialog's reading-sort check is set, which saves readingsort=1 and re-sorts the names by
 * their readings.
 */
#include "window_fixture.h"

#include "dialogs/options_dlg.h"
#include "window_rules/resource_ids.h"

#include <QAbstractButton>

namespace kavel {
namespace {

using test::Sjis;

// The name column, then the reading column (field 12); the rest hidden.
const std::string kSettings = Sjis(
    "[app]\r\nrun=1\r\nverion=21\r\n"
    "[list]\r\ntitle1=名前,0,1,100\r\ntitle2=グループ名,2,0,100\r\ntitle3=URL,3,0,100\r\n"
    "title4=メールアドレス,4,0,100\r\ntitle5=性別,5,0,100\r\ntitle6=血液型,6,0,100\r\ntitle7=年齢,7,0,100\r\n"
    "title8=住所,8,0,100\r\ntitle9=電話,9,0,100\r\ntitle10=メモ１,10,0,100\r\ntitle11=メモ２,11,0,100\r\n"
    "title12=ふりがな,1,1,100\r\nclick=0\r\n");

// People written in every way a reading comes: hiragana, katakana,
// half-width katakana, none (then the suggestion decides), none that could
// be suggested (then the name).
const std::string kPeople = Sjis(
    "\"p1\",\"渡辺\",\"\",\"0\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"わたなべ\",\r\n"
    "\"p2\",\"佐藤\",\"\",\"0\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\r\n"
    "\"p3\",\"鈴木\",\"\",\"0\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"スズキ\",\r\n"
    "\"p4\",\"馬場\",\"\",\"0\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"ﾊﾞﾊﾞ\",\r\n"
    "\"p5\",\"John\",\"\",\"0\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\r\n"
    "\"p6\",\"羽場\",\"\",\"0\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"はば\",\r\n"
    "\"p7\",\"伊藤\",\"\",\"0\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"いとう\",\r\n");

using Names = std::vector<std::string>;

Names SjisNames(std::initializer_list<std::string_view> names)
{
    Names sjis;
    for (const std::string_view name : names)
        sjis.push_back(Sjis(name));
    return sjis;
}

class ReadingOrder : public test::WindowTest {
protected:
    void SetUp() override
    {
        Open(kSettings, kPeople);
        frame->show();
    }
};

TEST_F(ReadingOrder, TheReadingHeaderSortsInTheOrderOfTheFiftySounds)
{
    // はば sorts before ﾊﾞﾊﾞ, so a voiced sound follows its plain one whatever the kana width, and
    // 佐藤, having no reading, lands between いとう and スズキ.
    const Names ascending = SjisNames({"John", "伊藤", "佐藤", "鈴木", "羽場", "馬場", "渡辺"});
    ClickHeader(1);
    EXPECT_EQ(Column(0), ascending);
    ClickHeader(1);
    EXPECT_EQ(Column(0), Names(ascending.rbegin(), ascending.rend()));
    // The name column sorts by bytes, as it always has.
    ClickHeader(0);
    // Ordered by the Shift_JIS bytes, with the ASCII name John first and the kanji after it.
    EXPECT_EQ(Column(0), SjisNames({"John", "伊藤", "羽場", "佐藤", "渡辺", "馬場", "鈴木"}));
}

TEST_F(ReadingOrder, TheOptionMakesTheNameColumnSortByReadings)
{
    // Runs once the modal dialog's event loop has started, since OnCommand does not return until
    // the dialog closes.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<COptionsDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        Click(*dialog, COptionsDlg::kReadingSortCheck);
        Click(*dialog, COptionsDlg::kOkButton);
    });
    frame->OnCommand(id::kOptions);
    EXPECT_EQ(Read("kavel.ini"), kSettings + "readingsort=1\r\n");
    EXPECT_EQ(Column(0), SjisNames({"John", "伊藤", "佐藤", "鈴木", "羽場", "馬場", "渡辺"}));
    // The names already stand ascending, so this click reverses them.
    ClickHeader(0);
    EXPECT_EQ(Column(0), SjisNames({"渡辺", "馬場", "羽場", "鈴木", "佐藤", "伊藤", "John"}));
}

}  // namespace
}  // namespace kavel
