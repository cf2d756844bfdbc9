/*
 * Drives the shortcut page, the third tab of a person's sheet. The page lists the files registered
 * for that person in data/user/userfile.dat, under a section named by the code, as numbered nameN
 * and pathN keys. OpenOn writes such a file for p1 and opens the sheet on that tab. Buttons
 * register, change, delete and move rows through CShortcutDlg and through message boxes answered
 * by the fixture's dialogs. OK or Apply writes the list back in its new order, followed by an
 * empty name key.
 */
#include "editor_fixture.h"

#include <QPushButton>

namespace kavel {
namespace {

using test::Sjis;

class ShortcutPage : public test::EditorTest {
protected:
    // The sheet of p1 on its shortcut page, the file holding `entries`.
    std::unique_ptr<CUserSheet> OpenOn(int entries)
    {
        std::string file = "[p1]\r\n";
        // Entries are numbered from 0; entry i is named Ni and points at /fi.
        for (int i = 0; i < entries; ++i)
            file += "name" + std::to_string(i) + "=N" + std::to_string(i) + "\r\npath" + std::to_string(i) + "=/f"
                  + std::to_string(i) + "\r\n";
        Write("data/user/userfile.dat", file);
        Open();
        auto sheet = EditSheet("p1");
        // Index 2 is the shortcut tab.
        ShowTab(*sheet, 2);
        return sheet;
    }

    QTreeWidget& List(const CUserSheet& sheet) const { return *Find<QTreeWidget>(sheet, id::shortcut_page::kList); }

    void SelectRows(const CUserSheet& sheet, std::initializer_list<int> rows)
    {
        QTreeWidget& list = List(sheet);
        // Cleared first so that only the listed rows end up selected.
        list.clearSelection();
        for (const int row : rows)
            list.topLevelItem(row)->setSelected(true);
    }

    std::vector<QString> Names(const CUserSheet& sheet)
    {
        std::vector<QString> names;
        for (int row = 0; row < List(sheet).topLevelItemCount(); ++row)
            names.push_back(List(sheet).topLevelItem(row)->text(0));
        return names;
    }

    std::string Saved() const { return Read("data/user/userfile.dat"); }
};

TEST_F(ShortcutPage, ColumnsAndButtonsFollowTheSelection)
{
    auto sheet = OpenOn(3);
    QTreeWidget& list = List(*sheet);
    EXPECT_EQ(list.headerItem()->text(0), "項目名");
    EXPECT_EQ(list.headerItem()->text(1), "ファイルパス");
    const auto enabled = [&] {
        std::vector<bool> states;
        for (const int button : {id::shortcut_page::kDeleteButton, id::shortcut_page::kChangeButton,
                                 id::shortcut_page::kUpButton, id::shortcut_page::kDownButton})
            states.push_back(Find<QPushButton>(*sheet, button)->isEnabled());
        return states;
    };
    // With no row selected, delete, change, up and down are all off.
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false, false}));
    SelectRows(*sheet, {1});
    // A middle row allows every action, both moves included.
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true, true}));
    SelectRows(*sheet, {2});
    // On the last row only down is off.
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true, false}));
}

TEST_F(ShortcutPage, TheEleventhRegistrationIsRefused)
{
    // 10 is the limit itself; 12 is a file that already holds more than the page lets a user
    // register.
    for (const int entries : {10, 12}) {
        SCOPED_TRACE(entries);
        auto sheet = OpenOn(entries);
        const std::string before = Saved();
        // Every entry in the file is listed, even past the limit.
        EXPECT_EQ(List(*sheet).topLevelItemCount(), entries);
        // One answer, for the warning.
        dialogs.nextAnswers = {MessageAnswer::Ok};
        Click(*sheet, id::shortcut_page::kRegisterButton);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, "登録できるファイルは一人10件までです。");
        EXPECT_EQ(dialogs.messages[0].caption, "ファイルの登録");
        EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Warning);
        dialogs.messages.clear();
        Click(*sheet, id::user_sheet::kOkButton);
        // The list stayed as it was: storing it is no write.
        EXPECT_EQ(Saved(), before);
        EXPECT_EQ(doc.Shortcuts("p1").size(), static_cast<std::size_t>(entries));
    }
}

TEST_F(ShortcutPage, RegisterThroughTheDialogWithBrowseAndItsMessages)
{
    auto sheet = OpenOn(0);
    // Two answers for the two missing-value messages; the path is what the browse dialog returns.
    dialogs.nextAnswers = {MessageAnswer::Ok, MessageAnswer::Ok};
    dialogs.nextPaths = {"/home/user/plan.txt"};
    WhenShown<CShortcutDlg>([&](CShortcutDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "ショートカットの登録");
        EXPECT_EQ(Find<QPushButton>(dialog, CShortcutDlg::kOkButton)->text(), "登録(&A)");
        // OK with no name gives the first message and keeps the dialog open.
        Click(dialog, CShortcutDlg::kOkButton);
        Type(dialog, CShortcutDlg::kNameEdit, "Plan");
        // With a name but no path, OK gives the second message.
        Click(dialog, CShortcutDlg::kOkButton);
        // Browse fills the path from dialogs.nextPaths.
        Click(dialog, CShortcutDlg::kBrowseButton);
        Click(dialog, CShortcutDlg::kOkButton);
    });
    Click(*sheet, id::shortcut_page::kRegisterButton);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].text, "項目名を設定してください。");
    EXPECT_EQ(dialogs.messages[0].caption, "項目名の設定");
    EXPECT_EQ(dialogs.messages[1].text, "ファイルのパスを設定してください。");
    EXPECT_EQ(dialogs.messages[1].caption, "ファイルパスの設定");
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].caption, "ファイルの参照");
    // The browse starts in the data folder.
    EXPECT_EQ(dialogs.fileRequests[0].folder, QString::fromStdString(Path("data")));
    EXPECT_TRUE(ApplyEnabled(*sheet));
    Click(*sheet, id::user_sheet::kApplyButton);
    // After the one entry, an empty name1 marks the end of the list.
    EXPECT_EQ(Saved(), "[p1]\r\nname0=Plan\r\npath0=/home/user/plan.txt\r\nname1=\r\n");
}

TEST_F(ShortcutPage, ACancelledRegistrationAddsNothingButEnablesApply)
{
    auto sheet = OpenOn(1);
    EXPECT_FALSE(ApplyEnabled(*sheet));
    WhenShown<CShortcutDlg>([&](CShortcutDlg& dialog) {
        Type(dialog, CShortcutDlg::kNameEdit, "Unwanted");
        Click(dialog, CShortcutDlg::kCancelButton);
    });
    Click(*sheet, id::shortcut_page::kRegisterButton);
    EXPECT_EQ(List(*sheet).topLevelItemCount(), 1);
    // Cancelling the dialog still enables Apply.
    EXPECT_TRUE(ApplyEnabled(*sheet));
    Click(*sheet, id::user_sheet::kCancelButton);
}

TEST_F(ShortcutPage, DeletingEveryRowWritesAnEmptyFirstName)
{
    auto sheet = OpenOn(3);
    SelectRows(*sheet, {0, 2});
    // The first No refuses the deletion; the two Yes answers confirm the next two deletions.
    dialogs.nextAnswers = {MessageAnswer::No, MessageAnswer::Yes, MessageAnswer::Yes};
    Click(*sheet, id::shortcut_page::kDeleteButton);
    // After No, all three rows stay.
    EXPECT_EQ(List(*sheet).topLevelItemCount(), 3);
    Click(*sheet, id::shortcut_page::kDeleteButton);
    // Rows 0 and 2 went in one deletion, leaving N1.
    EXPECT_EQ(Names(*sheet), (std::vector<QString>{"N1"}));
    EXPECT_EQ(dialogs.messages[0].text, "選択された登録データを削除します。よろしいですか？");
    EXPECT_EQ(dialogs.messages[0].caption, "データの削除");
    EXPECT_EQ(dialogs.messages[0].buttons, MessageButtons::YesNo);
    SelectRows(*sheet, {0});
    Click(*sheet, id::shortcut_page::kDeleteButton);
    // OK with an empty list writes only an empty name0 over the old first name.
    Click(*sheet, id::user_sheet::kOkButton);
    // The later keys stay, unread after the end mark.
    EXPECT_EQ(Saved(), "[p1]\r\nname0=\r\npath0=/f0\r\nname1=N1\r\npath1=/f1\r\nname2=N2\r\npath2=/f2\r\n");
}

TEST_F(ShortcutPage, ReorderedRowsAreSavedInTheNewOrder)
{
    auto sheet = OpenOn(3);
    SelectRows(*sheet, {2});
    Click(*sheet, id::shortcut_page::kUpButton);
    Click(*sheet, id::shortcut_page::kUpButton);
    // The third Up, on the top row, changes nothing.
    Click(*sheet, id::shortcut_page::kUpButton);
    EXPECT_EQ(Names(*sheet), (std::vector<QString>{"N2", "N0", "N1"}));
    EXPECT_TRUE(List(*sheet).topLevelItem(0)->isSelected());
    // Moving rows alone does not enable Apply, yet OK below still saves the new order.
    EXPECT_FALSE(ApplyEnabled(*sheet));
    // Down moves the selected N2 from the top row to the second.
    Click(*sheet, id::shortcut_page::kDownButton);
    EXPECT_EQ(Names(*sheet), (std::vector<QString>{"N0", "N2", "N1"}));
    Click(*sheet, id::user_sheet::kOkButton);
    EXPECT_EQ(Saved(), "[p1]\r\nname0=N0\r\npath0=/f0\r\nname1=N2\r\npath1=/f2\r\nname2=N1\r\npath2=/f1\r\nname3=\r\n");
}

TEST_F(ShortcutPage, AHundredByteNameStaysWholeThroughMovesAndTheChangeDialog)
{
    // The two double-byte characters give four bytes, so the name is 100 bytes.
    const std::string name = Sjis("項目") + std::string(96, 'n');
    Write("data/user/userfile.dat", "[p1]\r\nname0=A\r\npath0=/a\r\nname1=" + name + "\r\npath1=/b\r\n");
    Open();
    auto sheet = EditSheet("p1");
    ShowTab(*sheet, 2);
    SelectRows(*sheet, {1});
    // Up swaps the two rows, so the long name is checked after a move.
    Click(*sheet, id::shortcut_page::kUpButton);
    WhenShown<CShortcutDlg>([&](CShortcutDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "ショートカットの変更");
        EXPECT_EQ(Find<QPushButton>(dialog, CShortcutDlg::kOkButton)->text(), "変更(&A)");
        // The change dialog shows the whole name, converted from CP932.
        EXPECT_EQ(Find<QLineEdit>(dialog, CShortcutDlg::kNameEdit)->text().toStdString(), cp932::ToUtf8(name));
        // The edit is full: one more byte is refused.
        Type(dialog, CShortcutDlg::kNameEdit, "x");
        // OK keeps the name as it was.
        Click(dialog, CShortcutDlg::kOkButton);
    });
    Click(*sheet, id::shortcut_page::kChangeButton);
    Click(*sheet, id::user_sheet::kOkButton);
    // Saved in the swapped order, with the 100-byte name not shortened.
    EXPECT_EQ(Saved(), "[p1]\r\nname0=" + name + "\r\npath0=/b\r\nname1=A\r\npath1=/a\r\nname2=\r\n");
}

TEST_F(ShortcutPage, DoubleClickAndEnterOpenTheTarget)
{
    // The stored path uses a backslash and a CP932 character.
    Write("data/user/userfile.dat", "[p1]\r\nname0=Doc\r\npath0=docs\\" + Sjis("表") + ".txt\r\n");
    Open();
    auto sheet = EditSheet("p1");
    ShowTab(*sheet, 2);
    QTreeWidget& list = List(*sheet);
    SelectRows(*sheet, {0});
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier,
                       list.visualItemRect(list.topLevelItem(0)).center());
    // The double click opened the target once.
    EXPECT_EQ(shell.opened.size(), 1u);
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Return);
    // Return opened the same target again; the path comes out with a forward slash and in UTF-8.
    EXPECT_EQ(shell.opened, (std::vector<std::string>{"docs/表.txt", "docs/表.txt"}));
    // Opening a target leaves the sheet open.
    EXPECT_TRUE(sheet->isVisible());
    Click(*sheet, id::user_sheet::kCancelButton);
}

}  // namespace
}  // namespace kavel
