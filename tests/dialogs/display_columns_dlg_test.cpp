/*
 * Tests of the display-columns dialog. Each test writes a kavel.ini [list] section into the
 * temporary folder and opens the dialog over it. It then works the column list through mouse
 * clicks, the space key and the up and down buttons. After OK or Cancel it reads kavel.ini back
 * and compares either the whole file or single titleN values. The fixture's helpers read the
 * list's row texts and check states, and split one titleN value out of the file text.
 */
#include "dialogs/display_columns_dlg.h"

#include "dialog_fixture.h"
#include "document/user_file.h"
#include "window_rules/list_columns.h"

#include <QLineEdit>
#include <QTreeWidget>

#include <string>
#include <vector>

namespace kavel {
namespace {

using test::Sjis;

// The first-start settings, each width different so that a mix-up shows.
const char* kSettings =
    "[list]\r\n"
    "title1=\x96\xBC\x91\x4F,0,1,101\r\n"
    "title2=\x83\x4F\x83\x8B\x81\x5B\x83\x76\x96\xBC,1,1,102\r\n"
    "title3=URL,4,0,103\r\n"
    "title4=\x83\x81\x81\x5B\x83\x8B\x83\x41\x83\x68\x83\x8C\x83\x58,3,0,104\r\n"
    "title5=\x90\xAB\x95\xCA,2,0,105\r\n"
    "title6=\x8C\x8C\x89\x74\x8C\x5E,6,1,106\r\n"
    "title7=\x94\x4E\x97\xEE,5,1,107\r\n"
    "title8=\x8F\x5A\x8F\x8A,7,1,108\r\n"
    "title9=\x93\x64\x98\x62,8,1,109\r\n"
    "title10=\x83\x81\x83\x82\x82\x50,9,1,\r\n"
    "title11=\x83\x81\x83\x82\x82\x51,10,1,x\r\n";

class DisplayColumnsDialog : public test::DialogTest {
protected:
    // Writes the settings before the dialog is built and shown, then keeps the dialog's column
    // list, looked up by its control number, for the helpers below.
    void Open(const std::string& settings = kSettings)
    {
        Write("kavel.ini", settings);
        dialog = std::make_unique<CDisplayColumnsDlg>();
        dialog->show();
        list = Find<QTreeWidget>(*dialog, CDisplayColumnsDlg::kColumnList);
    }

    // Column 0 text of each top-level item, in list order; converted to UTF-8 so that it compares
    // with the tests' literal titles.
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            rows.push_back(list->topLevelItem(row)->text(0).toStdString());
        return rows;
    }

    // Indices of the rows whose box is fully Qt::Checked, in list order.
    std::vector<int> CheckedRows() const
    {
        std::vector<int> rows;
        for (int row = 0; row < list->topLevelItemCount(); ++row)
            if (list->topLevelItem(row)->checkState(0) == Qt::Checked)
                rows.push_back(row);
        return rows;
    }

    void SelectRow(int row)
    {
        const QRect cell = list->visualItemRect(list->topLevelItem(row));
        // Clicks 10 pixels in from the item's right edge, away from the check box at its left, so
        // that the row becomes current without its box changing.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(cell.right() - 10, cell.center().y()));
    }

    // Makes the row current, then presses Space, which toggles the check state of the current item
    // in a checkable tree view.
    void ToggleRow(int row)
    {
        list->setCurrentItem(list->topLevelItem(row));
        QTest::keyClick(list, Qt::Key_Space);
    }

    // Each click moves the current row by one place; seven Up clicks bring row 7 to row 0 in
    // AddressMovedToTheTop.
    void Move(int button, int times)
    {
        for (int i = 0; i < times; ++i)
            Click(*dialog, button);
    }

    // The value of [list] titleN.
    std::string Title(int field) const
    {
        const std::string ini = Read("kavel.ini");
        // The key carries the leading line break and the '=' so that it matches only a whole
        // titleN key at a line start, and title1 never matches title10 or title11.
        const std::string key = "\r\ntitle" + std::to_string(field) + "=";
        const std::size_t start = ini.find(key) + key.size();
        return ini.substr(start, ini.find("\r\n", start) - start);
    }

    std::unique_ptr<CDisplayColumnsDlg> dialog;
    QTreeWidget* list = nullptr;
};

TEST_F(DisplayColumnsDialog, FirstOpeningAfterTheFirstStart)
{
    // The first-start setup writes its own kavel.ini, which is read back and written again through
    // Open.
    RunFirstRunSetup();
    Open(Read("kavel.ini"));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"名前", "グループ名", "性別", "メールアドレス", "URL", "年齢", "血液型",
                                                "住所", "電話", "メモ１", "メモ２", "ふりがな"}));
    // Rows 0, 1 and 5 to 10 are shown; the reading row and rows 2 to 4 start unchecked.
    EXPECT_EQ(CheckedRows(), (std::vector<int>{0, 1, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(Find<QLineEdit>(*dialog, CDisplayColumnsDlg::kTitleEdit)->text(), "名前");
    // The first row is current, and its title can't be edited, so the edit and its label are
    // disabled; the Up button is off because nothing is above the first row.
    EXPECT_FALSE(Find<QLineEdit>(*dialog, CDisplayColumnsDlg::kTitleEdit)->isEnabled());
    EXPECT_FALSE(Find<QWidget>(*dialog, CDisplayColumnsDlg::kTitleLabel)->isEnabled());
    EXPECT_FALSE(Find<QWidget>(*dialog, CDisplayColumnsDlg::kUpButton)->isEnabled());
    EXPECT_TRUE(Find<QWidget>(*dialog, CDisplayColumnsDlg::kDownButton)->isEnabled());
}

TEST_F(DisplayColumnsDialog, OkWithoutChangesWritesTheSameValues)
{
    Open();
    // The reading row is untouched and has no stored title12, so the file gets no title12 line and
    // matches kSettings byte for byte.
    Click(*dialog, CDisplayColumnsDlg::kOkButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // The positions become 0 to 10 in row order; titles and widths stay.
    EXPECT_EQ(Read("kavel.ini"), kSettings);
}

TEST_F(DisplayColumnsDialog, ClearingEveryBoxHidesEveryColumn)
{
    Open();
    for (const int row : CheckedRows())
        ToggleRow(row);
    Click(*dialog, CDisplayColumnsDlg::kOkButton);
    // Only the eleven stored fields are checked; the reading row was unchecked and so is not among
    // the toggled rows.
    for (int field = 1; field <= 11; ++field)
        EXPECT_EQ(ColumnSetting::Parse(Title(field)).shownFlag, "0") << field;
}

TEST_F(DisplayColumnsDialog, AddressMovedToTheTop)
{
    Open();
    // Row 7 is title8, which has position 7.
    SelectRow(7);
    EXPECT_EQ(Find<QLineEdit>(*dialog, CDisplayColumnsDlg::kTitleEdit)->text(), "住所");
    EXPECT_TRUE(Find<QLineEdit>(*dialog, CDisplayColumnsDlg::kTitleEdit)->isEnabled());
    Move(CDisplayColumnsDlg::kUpButton, 7);
    EXPECT_FALSE(Find<QWidget>(*dialog, CDisplayColumnsDlg::kUpButton)->isEnabled());
    EXPECT_EQ(list->currentItem()->text(0), "住所");
    Click(*dialog, CDisplayColumnsDlg::kOkButton);
    // title8 takes position 0, and each row that was above it moves down one place: title1 goes
    // from 0 to 1, title5 from 2 to 3, title6 from 6 to 7, and so on. title9 to title11 keep 8 to
    // 10, and every width is unchanged.
    EXPECT_EQ(Read("kavel.ini"),
              "[list]\r\n"
              "title1=\x96\xBC\x91\x4F,1,1,101\r\n"
              "title2=\x83\x4F\x83\x8B\x81\x5B\x83\x76\x96\xBC,2,1,102\r\n"
              "title3=URL,5,0,103\r\n"
              "title4=\x83\x81\x81\x5B\x83\x8B\x83\x41\x83\x68\x83\x8C\x83\x58,4,0,104\r\n"
              "title5=\x90\xAB\x95\xCA,3,0,105\r\n"
              "title6=\x8C\x8C\x89\x74\x8C\x5E,7,1,106\r\n"
              "title7=\x94\x4E\x97\xEE,6,1,107\r\n"
              "title8=\x8F\x5A\x8F\x8A,0,1,108\r\n"
              "title9=\x93\x64\x98\x62,8,1,109\r\n"
              "title10=\x83\x81\x83\x82\x82\x50,9,1,\r\n"
              "title11=\x83\x81\x83\x82\x82\x51,10,1,x\r\n");
}

TEST_F(DisplayColumnsDialog, ALongTitleKeepsItsBytesAndItsBoxWhenMoved)
{
    Open();
    SelectRow(7);
    auto* title = Find<QLineEdit>(*dialog, CDisplayColumnsDlg::kTitleEdit);
    title->selectAll();
    // Typed as an input method delivers it: key events that carry the text.
    for (int i = 0; i < 101; ++i)
        QTest::sendKeyEvent(QTest::Click, title, Qt::Key_unknown, QString(QChar(u'あ')), Qt::NoModifier);
    // The edit keeps at most 100 characters, so the 101st key event is dropped, and the list row
    // follows the edit as it changes.
    EXPECT_EQ(title->text(), QString(100, QChar(u'あ')));
    EXPECT_EQ(list->topLevelItem(7)->text(0), QString(100, QChar(u'あ')));
    ToggleRow(7);
    Move(CDisplayColumnsDlg::kDownButton, 2);
    // Down twice takes the row from 7 to 9, and Up five times takes it to 4. The row for title9 is
    // passed over both ways and ends at 8 again, as it started.
    Move(CDisplayColumnsDlg::kUpButton, 5);
    Click(*dialog, CDisplayColumnsDlg::kOkButton);
    std::string bytes;
    for (int i = 0; i < 100; ++i)
        bytes += Sjis("あ");
    // The stored title holds the Sjis form of all 100 characters, the cleared box gives a shown
    // flag of 0, and width 108 stays.
    EXPECT_EQ(Title(8), bytes + ",4,0,108");
    EXPECT_EQ(Title(9), Sjis("電話") + ",8,1,109");
}

TEST_F(DisplayColumnsDialog, RenamingCoversOnlyTheFreeTitlesAndTurnsCommasFullWidth)
{
    // Only title1 and title9 are stored, so title9 sorts to row 1 and the other fields follow with
    // no width.
    Open("[list]\r\ntitle1=Name,0,1,50\r\ntitle9=Tel,1,1,60\r\n");
    // Row 0 shows its fixed title, not the stored "Name", and that fixed title is what gets
    // written back.
    EXPECT_EQ(Rows().front(), "名前");
    SelectRow(1);
    auto* title = Find<QLineEdit>(*dialog, CDisplayColumnsDlg::kTitleEdit);
    title->selectAll();
    QTest::keyClicks(title, "a,b");
    // Commas separate the fields of a titleN value, so a typed comma is turned into a full-width
    // comma.
    EXPECT_EQ(title->text(), "a，b");
    Click(*dialog, CDisplayColumnsDlg::kOkButton);
    EXPECT_EQ(Title(1), Sjis("名前") + ",0,1,50");
    EXPECT_EQ(Title(9), Sjis("a，b") + ",1,1,60");
    // The missing title2 is written with its fixed title, position 2, a hidden flag and an empty
    // width.
    EXPECT_EQ(Title(2), Sjis("グループ名") + ",2,0,");
}

TEST_F(DisplayColumnsDialog, TheReadingIsShownAndRenamedLikeTheFreeTitles)
{
    Open();
    SelectRow(11);
    auto* title = Find<QLineEdit>(*dialog, CDisplayColumnsDlg::kTitleEdit);
    EXPECT_EQ(title->text(), "ふりがな");
    EXPECT_TRUE(title->isEnabled());
    // Row 11 starts unchecked, so Space checks it.
    QTest::keyClick(list, Qt::Key_Space);
    title->selectAll();
    QTest::keyClicks(title, "Yomi");
    Click(*dialog, CDisplayColumnsDlg::kOkButton);
    // The other lines come out as in kSettings, and the checked, renamed reading row adds a
    // title12 line at position 11 with no width.
    EXPECT_EQ(Read("kavel.ini"), std::string(kSettings) + "title12=Yomi,11,1,\r\n");
}

TEST_F(DisplayColumnsDialog, CancelWritesNothing)
{
    Open();
    ToggleRow(0);
    SelectRow(8);
    Move(CDisplayColumnsDlg::kUpButton, 1);
    // Both the toggle and the move happen before Cancel, so neither may reach the file.
    Click(*dialog, CDisplayColumnsDlg::kCancelButton);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(Read("kavel.ini"), kSettings);
}

}  // namespace
}  // namespace kavel
