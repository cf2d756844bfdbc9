/*
 * Tests the user sheet as a whole, opened for adding or editing, either from the frame or
 * directly. The tests cover which fields and pages it shows, where the keyboard focus goes, and
 * what OK, Apply and Cancel write. People are saved as twelve-column lines of kavel.dat and memos
 * as data/<code>.dat. The page showing when an edit sheet closes is the one the next edit sheet
 * opens on. DefaultAction covers what a double click or Return on the main list does, as set by
 * the click value of the settings.
 */
#include "editor_fixture.h"

#include "window_rules/resource_ids.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

namespace kavel {
namespace {

using test::Sjis;

class UserSheet : public test::EditorTest {
protected:
    // Runs the add command of the frame; `act` works the modal sheet.
    void AddThroughTheFrame(std::function<void(CUserSheet&)> act)
    {
        // The dialog check is queued first because OnCommand shows the sheet modally and returns
        // only after it closes.
        WhenShown<CUserSheet>(std::move(act));
        frame->OnCommand(id::kAddUser);
    }

    // The tests take the last person in the document's order as the one most recently added.
    std::string NewestCode() const { return std::string(doc.Person(doc.People().back())->code()); }
};

TEST_F(UserSheet, AnUntouchedAddSheetAddsNobodyAndAFilledOneItsGroup)
{
    Open();
    // A group selected in the frame is preselected in the add sheet's group box.
    SelectGroup("work");
    const std::string before = Read("kavel.dat");
    AddThroughTheFrame([&](CUserSheet& sheet) {
        EXPECT_EQ(sheet.windowTitle(), "ユーザの追加");
        EXPECT_FALSE(ApplyEnabled(sheet));
        EXPECT_EQ(Find<QComboBox>(sheet, id::basic_page::kGroupBox)->currentText(), "work");
        // The fourth item, 全体, comes after the groups.
        EXPECT_EQ(Find<QComboBox>(sheet, id::basic_page::kGroupBox)->itemText(3), "全体");
        EXPECT_TRUE(Find<QRadioButton>(sheet, id::basic_page::kUnknownSexButton)->isChecked());
        ShowTab(sheet, 1);
        ShowTab(sheet, 2);
        // Visiting the other pages without typing still leaves the sheet unchanged.
        Click(sheet, id::user_sheet::kOkButton);
    });
    EXPECT_EQ(doc.People().size(), 6u);
    // Untouched, OK adds nobody and writes nothing.
    EXPECT_EQ(Read("kavel.dat"), before);

    AddThroughTheFrame([&](CUserSheet& sheet) {
        // Only the sex is changed, and that is enough to add a person.
        QTest::mouseClick(Find<QRadioButton>(sheet, id::basic_page::kFemaleButton), Qt::LeftButton);
        Click(sheet, id::user_sheet::kOkButton);
    });
    ASSERT_EQ(doc.People().size(), 7u);
    const std::vector<std::string> lines = SavedLines();
    ASSERT_EQ(lines.size(), 7u);
    // The new line holds the group code gw, 2 for female and the blood type 不明.
    EXPECT_EQ(lines[6], Record({NewestCode(), "", "gw", "2", Sjis("不明"), "", "", "", "", "", "", ""}));
    EXPECT_EQ(model().rowCount(), 3);
}

TEST_F(UserSheet, TheKeysReachEveryFieldInOrder)
{
    Open();
    std::vector<std::string> remembered;
    for (const char* page : {"1", "2"}) {
        // Whatever page was remembered, a new person starts at the name.
        Write("kavel.ini", std::string(test::kSampleSettings) + "[user]\r\npage=" + page + "\r\n");
        auto sheet = OpenSheet("ユーザの追加");
        sheet->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
        // Index 0 is the basic page.
        EXPECT_EQ(sheet->GetActiveIndex(), 0);
        EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>(*sheet, id::basic_page::kNameEdit));
        // Back from the name is the group, the first stop of the page.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        // The combo box itself, not its line edit, holds the focus.
        EXPECT_EQ(QApplication::focusWidget(), Find<QComboBox>(*sheet, id::basic_page::kGroupBox)->lineEdit()
                                                   ->parentWidget());
        Click(*sheet, id::user_sheet::kCancelButton);
    }

    auto sheet = OpenSheet("ユーザの追加");
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
    QTest::mouseClick(Find<QRadioButton>(*sheet, id::basic_page::kFemaleButton), Qt::LeftButton);
    // From the last memo box, Tab enters the sex group.
    Find<QWidget>(*sheet, id::basic_page::kMemo2Edit)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Find<QRadioButton>(*sheet, id::basic_page::kFemaleButton))
        << "the sex buttons take the focus on the checked one";

    // A tab clicked puts the keys in its page's first field.
    ShowTab(*sheet, 1);
    EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>(*sheet, id::memo_page::kMemoBox));
    ShowTab(*sheet, 2);
    EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>(*sheet, id::shortcut_page::kList));
    ShowTab(*sheet, 0);
    EXPECT_EQ(QApplication::focusWidget(), Find<QWidget>(*sheet, id::basic_page::kNameEdit));

    // Apply answers Alt+A.
    EXPECT_EQ(Find<QAbstractButton>(*sheet, id::user_sheet::kApplyButton)->text(), "適用(&A)");
    Type(*sheet, id::basic_page::kNameEdit, "Goro");
    // Alt+A is typed while the name box has the focus, so the mnemonic reaches the button from a
    // field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    // The button shows itself pressed for a moment before it acts.
    EXPECT_TRUE(QTest::qWaitFor([&] { return doc.People().size() == 7; }, 2000));
    EXPECT_EQ(doc.Person(doc.People().back())->name(), "Goro");
    Click(*sheet, id::user_sheet::kCancelButton);
}

TEST_F(UserSheet, TypingRightAfterCtrlUGoesIntoTheName)
{
    Open();
    // The frame must be the active window for Ctrl+U to reach it.
    ShowActive();
    WhenShown<CUserSheet>([&](CUserSheet& sheet) {
        // What gets the keys once the window manager activates the sheet.
        ASSERT_NE(sheet.focusWidget(), nullptr);
        // Typed into whatever widget holds the focus, with no click first.
        QTest::keyClicks(sheet.focusWidget(), "Hanzo");
        Click(sheet, id::user_sheet::kOkButton);
    });
    // Ctrl+U opens the add sheet modally, so this returns after the queued code has pressed OK.
    QTest::keyClick(frame.get(), Qt::Key_U, Qt::ControlModifier);
    ASSERT_EQ(doc.People().size(), 7u);
    EXPECT_EQ(doc.Person(doc.People().back())->name(), "Hanzo");
}

TEST_F(UserSheet, ApplyThenOkAddsTwoPeopleWithCodesOfTheirOwn)
{
    Open();
    AddThroughTheFrame([&](CUserSheet& sheet) {
        // m_strCode is the code the sheet gives the person it is adding.
        const std::string first = sheet.m_strCode;
        Type(sheet, id::basic_page::kNameEdit, "Ichiro");
        QTest::mouseClick(Find<QRadioButton>(sheet, id::basic_page::kMaleButton), Qt::LeftButton);
        EXPECT_TRUE(ApplyEnabled(sheet));
        // Apply adds Ichiro and resets the sheet for the next person: empty name, sex unknown,
        // Apply off and a new code.
        Click(sheet, id::user_sheet::kApplyButton);
        EXPECT_FALSE(ApplyEnabled(sheet));
        EXPECT_EQ(Find<QLineEdit>(sheet, id::basic_page::kNameEdit)->text(), "");
        EXPECT_TRUE(Find<QRadioButton>(sheet, id::basic_page::kUnknownSexButton)->isChecked());
        EXPECT_NE(sheet.m_strCode, first);
        Type(sheet, id::basic_page::kNameEdit, "Jiro");
        Click(sheet, id::user_sheet::kOkButton);
    });
    const std::vector<std::string> lines = SavedLines();
    ASSERT_EQ(lines.size(), 8u);
    // People()[6] is the first person added, after the six of the sample.
    const std::string first = std::string(doc.Person(doc.People()[6])->code());
    const std::string second = NewestCode();
    EXPECT_NE(first, second);
    // first(6) is the sample's six people; neither new code may clash with theirs.
    for (const PersonId id : doc.People().first(6)) {
        EXPECT_NE(doc.Person(id)->code(), first);
        EXPECT_NE(doc.Person(id)->code(), second);
    }
    // No group was selected, so the group column is empty; male is stored as 1 and unknown as 0.
    EXPECT_EQ(lines[6], Record({first, "Ichiro", "", "1", Sjis("不明"), "", "", "", "", "", "", ""}));
    EXPECT_EQ(lines[7], Record({second, "Jiro", "", "0", Sjis("不明"), "", "", "", "", "", "", ""}));
}

TEST_F(UserSheet, CommasTypedAnywhereAreStoredFullWidth)
{
    Open();
    auto sheet = OpenSheet("ユーザの追加");
    const std::string code = sheet->m_strCode;
    using namespace id::basic_page;
    for (const int field : {kNameEdit, kAgeEdit, kBloodTypeBox, kMailEdit, kUrlEdit, kAddressEdit, kPhoneEdit,
                            kMemo1Edit, kMemo2Edit}) {
        // The blood type box starts with text, so it is cleared and holds only what is typed.
        if (field == kBloodTypeBox)
            Find<QComboBox>(*sheet, field)->lineEdit()->clear();
        // Each field gets a comma and its own number, so text that lands in the wrong field shows.
        Type(*sheet, field, QString("x,%1").arg(field));
    }
    Click(*sheet, id::user_sheet::kOkButton);
    const UserRecord& added = *doc.Person(doc.People().back());
    EXPECT_EQ(added.code(), code);
    // The ASCII comma comes back as the full-width comma, in CP932.
    const auto typed = [](int field) { return Sjis("x，" + std::to_string(field)); };
    EXPECT_EQ(added.name(), typed(kNameEdit));
    EXPECT_EQ(added.bloodType(), typed(kBloodTypeBox));
    EXPECT_EQ(added.age(), typed(kAgeEdit));
    EXPECT_EQ(added.memo2(), typed(kMemo2Edit));
    // The sex was left alone and stays 0.
    EXPECT_EQ(added.sex(), 0);
}

TEST_F(UserSheet, EditingKeepsUnchangedBytesAndSavesTheOneRow)
{
    // 0x85 0x40 is no character of CP932.
    Open(test::kSampleSettings, std::string(test::kSamplePeople) +
                                    "\r\n\"p7\",\"\x85\x40" "Ken\",\"gc\",\"2\",\"B\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",");
    // Kept to check that the unchanged edit below writes nothing.
    const std::string before = Read("kavel.dat");
    {
        auto sheet = EditSheet("p7");
        EXPECT_EQ(sheet->windowTitle(), "ユーザの編集");
        EXPECT_EQ(Find<QLabel>(*sheet, id::basic_page::kDescription)->text(), "説明：編集するユーザの基本情報を設定してください。");
        // p7's group code gc is shown as club.
        EXPECT_EQ(Find<QComboBox>(*sheet, id::basic_page::kGroupBox)->currentText(), "club");
        // Sex 2 checks the female button.
        EXPECT_TRUE(Find<QRadioButton>(*sheet, id::basic_page::kFemaleButton)->isChecked());
        EXPECT_EQ(Find<QComboBox>(*sheet, id::basic_page::kGroupBox)->count(), 3);
        Click(*sheet, id::user_sheet::kOkButton);
    }
    // OK without changes keeps the bytes of p7's name that are not CP932 and writes nothing.
    EXPECT_EQ(Read("kavel.dat"), before);

    auto sheet = EditSheet("p2");
    // The 9 lands after the stored age, giving 289.
    Type(*sheet, id::basic_page::kAgeEdit, "9");
    Click(*sheet, id::user_sheet::kOkButton);
    // Only p2's line changed, in place as the second line.
    EXPECT_EQ(SavedLines()[1], Record({"p2", "Hanako", "gf", "2", "B", "", "", "289", "Osaka", "06", "", ""}));
    EXPECT_EQ(model().rowCount(), 7);
}

TEST_F(UserSheet, PersonOfADeletedGroupShowsEverybodyAndLosesTheCode)
{
    Open();
    auto sheet = EditSheet("p6");
    // p6's group code names no group, so the box shows 全体.
    EXPECT_EQ(Find<QComboBox>(*sheet, id::basic_page::kGroupBox)->currentText(), "全体");
    Click(*sheet, id::user_sheet::kOkButton);
    // Saving writes p6 with an empty group column.
    EXPECT_EQ(SavedLines()[5], Record({"p6", "Orphan", "", "0", "A", "", "", "60", "Fukuoka", "092", "", ""}));
}

TEST_F(UserSheet, LabelsFollowTheColumnTitlesCutBetweenCharacters)
{
    std::string settings = test::kSampleSettings;
    // A twenty-byte address title: ten double-byte characters.
    const std::string address = "title8=" + Sjis("住所");
    // Replaces the address title with ten double-byte characters.
    settings.replace(settings.find(address), address.size(), "title8=" + Sjis("お住まいの住所と番地"));
    Open(settings);
    auto sheet = OpenSheet("ユーザの追加");
    EXPECT_EQ(Find<QLabel>(*sheet, id::basic_page::kNameLabel)->text(), "名前(&H)：");
    EXPECT_EQ(Find<QGroupBox>(*sheet, id::basic_page::kSexBox)->title(), "性別(&O)：");
    // The twenty-byte title is cut to five characters followed by "..", then gets the mnemonic and
    // colon as the other labels do.
    EXPECT_EQ(Find<QLabel>(*sheet, id::basic_page::kAddressLabel)->text(), "お住まいの住..(&F)：");
}

TEST_F(UserSheet, TheEditSheetOpensOnThePageShowingWhenItLastClosed)
{
    Open();
    {
        auto sheet = EditSheet("p1");
        // Page 1, the memo page, is showing at Cancel.
        ShowTab(*sheet, 1);
        Click(*sheet, id::user_sheet::kCancelButton);
        // Cancel rejects the sheet, yet the page is still remembered.
        EXPECT_EQ(sheet->result(), QDialog::Rejected);
    }
    auto sheet = EditSheet("p2");
    EXPECT_EQ(sheet->GetActiveIndex(), 1);
    // Pages are built when first shown: page 1 exists, page 2 does not.
    EXPECT_NE(sheet->CreatedPage(1), nullptr);
    EXPECT_EQ(sheet->CreatedPage(2), nullptr);
    Click(*sheet, id::user_sheet::kCancelButton);
    // Neither sheet added anyone.
    EXPECT_EQ(doc.People().size(), 6u);
}

TEST_F(UserSheet, ShortcutStartPageReadsTheCodeTheBasicPageSet)
{
    Write("data/user/userfile.dat", "[p3]\r\nname0=Plan\r\npath0=/home/plan.txt\r\n");
    // The settings remember page 2, so the edit sheet opens on the shortcut page first.
    Open(std::string(test::kSampleSettings) + "[user]\r\npage=2\r\n");
    auto sheet = EditSheet("p3");
    EXPECT_EQ(sheet->GetActiveIndex(), 2);
    EXPECT_EQ(sheet->m_strCode, "p3");
    auto* list = Find<QTreeWidget>(*sheet, id::shortcut_page::kList);
    // The list holds p3's entry, so the code reached the page before it loaded its list.
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(1), "/home/plan.txt");
    Click(*sheet, id::user_sheet::kCancelButton);
}

TEST_F(UserSheet, MemoIsStoredWithCrCrLfAndOneNulAndReadBack)
{
    Open();
    int taro = 0;
    while (model().person(taro)->code() != "p1")
        ++taro;
    // With p1 selected, the information pane shows p1's memo, checked after saving.
    SelectRow(taro);
    {
        auto sheet = EditSheet("p1");
        ShowTab(*sheet, 1);
        auto* memo = Find<QPlainTextEdit>(*sheet, id::memo_page::kMemoBox);
        memo->setFocus();
        QTest::keyClicks(memo, "a");
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, "b");
        EXPECT_TRUE(ApplyEnabled(*sheet));
        Click(*sheet, id::user_sheet::kOkButton);
    }
    // The Return is saved as \r\r\n and one NUL ends the memo: a, \r, \r, \n, b and NUL make 6
    // bytes.
    EXPECT_EQ(Read("data/p1.dat"), std::string("a\r\r\nb\0", 6));
    // The information pane shows the new memo at once.
    EXPECT_TRUE(frame->GetInfoView()->Text().ends_with(Sjis("<< メモ情報 >>\r\na\r\nb")));
    {
        auto sheet = EditSheet("p1");
        ShowTab(*sheet, 1);
        auto* memo = Find<QPlainTextEdit>(*sheet, id::memo_page::kMemoBox);
        // Read back, \r\r\n is one line break.
        EXPECT_EQ(memo->toPlainText(), "a\nb");
        memo->selectAll();
        QTest::keyClick(memo, Qt::Key_Delete);
        Click(*sheet, id::user_sheet::kOkButton);
    }
    // An erased memo stays erased.
    EXPECT_EQ(Read("data/p1.dat"), "");
    // The memo heading is gone from the pane.
    EXPECT_EQ(frame->GetInfoView()->Text().find(Sjis("<< メモ情報 >>")), std::string::npos);
}

TEST_F(UserSheet, MemoFilesWrittenElsewhereKeepTheirBytesUntilChanged)
{
    // 1500 x's, one \r\r\n, three double-byte characters and a NUL.
    const std::string longLine = std::string(1500, 'x') + "\r\r\n" + Sjis("終わり") + std::string(1, '\0');
    // A \r\n on its own, then a \r\r\n.
    const std::string bareLf = "a\r\nb\r\r\nc" + std::string(1, '\0');
    Write("data/p2.dat", longLine);
    Write("data/p3.dat", bareLf);
    Open();
    for (const auto& [code, bytes] : {std::pair{"p2", longLine}, std::pair{"p3", bareLf}}) {
        const std::string file = std::string("data/") + code + ".dat";
        {
            auto sheet = EditSheet(code);
            ShowTab(*sheet, 1);
            const QString shown = Find<QPlainTextEdit>(*sheet, id::memo_page::kMemoBox)->toPlainText();
            // Both \r\r\n and \r\n show as one line break each, and the NUL is not shown.
            EXPECT_EQ(shown.count('\n'), bytes == longLine ? 1 : 2);
            // 1504 is 1500 plus one break plus three characters; 5 is a, break, b, break, c.
            EXPECT_EQ(shown.size(), bytes == longLine ? 1504 : 5);
            Click(*sheet, id::user_sheet::kOkButton);
            // Confirmed unchanged, the memo is not written at all.
            EXPECT_EQ(Read(file), bytes);
        }
        auto sheet = EditSheet(code);
        ShowTab(*sheet, 1);
        auto* memo = Find<QPlainTextEdit>(*sheet, id::memo_page::kMemoBox);
        memo->moveCursor(QTextCursor::End);
        QTest::keyClicks(memo, "!");
        Click(*sheet, id::user_sheet::kOkButton);
        // Changed, it is stored as the program stores memos: a bare line
        // break comes back as a stored one.
        const std::string expected = bytes == longLine ? longLine.substr(0, longLine.size() - 1) + "!" + '\0'
                                                       : "a\r\r\nb\r\r\nc!" + std::string(1, '\0');
        // For the long line the ! goes before the NUL; in the other file the \r\n was written back
        // as \r\r\n.
        EXPECT_EQ(Read(file), expected);
    }
}

TEST_F(UserSheet, AnApplyInAddModeStartsTheNextPersonBlank)
{
    Open();
    auto sheet = OpenSheet("ユーザの追加");
    const std::string first = sheet->m_strCode;
    ShowTab(*sheet, 1);
    QTest::keyClicks(Find<QPlainTextEdit>(*sheet, id::memo_page::kMemoBox), "first memo");
    Click(*sheet, id::user_sheet::kApplyButton);
    // 11 bytes: the ten of "first memo" and its NUL.
    EXPECT_EQ(Read("data/" + first + ".dat"), std::string("first memo\0", 11));
    // Apply in add mode also clears the memo for the next person.
    EXPECT_EQ(Find<QPlainTextEdit>(*sheet, id::memo_page::kMemoBox)->toPlainText(), "");
    const std::string second = sheet->m_strCode;
    Click(*sheet, id::user_sheet::kOkButton);
    // The second person was left blank, so nobody more was added.
    EXPECT_EQ(doc.People().size(), 7u);
    EXPECT_EQ(doc.Person(doc.People().back())->code(), first);
    // The blank second person gets no memo file.
    EXPECT_FALSE(test::FileExists(Path("data/" + second + ".dat")));
}

TEST_F(UserSheet, AMemoThatCannotBeWrittenKeepsTheSheetOpenWithoutAddingTwice)
{
    Open();
    auto sheet = OpenSheet("ユーザの追加");
    const std::string code = sheet->m_strCode;
    std::filesystem::create_directory(Path("data/" + code + ".dat"));  // a folder in the way
    ShowTab(*sheet, 1);
    QTest::keyClicks(Find<QPlainTextEdit>(*sheet, id::memo_page::kMemoBox), "memo");
    dialogs.nextAnswers = {MessageAnswer::Ok};
    // The failing write shows an error, which is answered Ok, and the sheet stays open.
    Click(*sheet, id::user_sheet::kOkButton);
    EXPECT_TRUE(sheet->isVisible());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
    std::filesystem::remove(Path("data/" + code + ".dat"));
    // With the folder gone, OK writes the memo and closes the sheet.
    Click(*sheet, id::user_sheet::kOkButton);
    EXPECT_FALSE(sheet->isVisible());
    // Seven, not eight: the person is added only once over the two OKs.
    EXPECT_EQ(doc.People().size(), 7u);
    EXPECT_EQ(Read("data/" + code + ".dat"), std::string("memo\0", 5));
}

class DefaultAction : public test::EditorTest {
protected:
    void DoubleClickRow(int row)
    {
        // The centre of the row's first cell, in viewport coordinates.
        const QRect cell = list().visualRect(model().index(row, 0));
        QTest::mouseDClick(list().viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    }

    int RowNamed(const std::string& name) const
    {
        const std::vector<std::string> names = Column(0);
        // Gives the row count when no row has the name.
        return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
    }

    void SetClick(const std::string& value)
    {
        std::string settings = test::kSampleSettings;
        // 7 is the length of "click=0".
        settings.replace(settings.find("click=0"), 7, "click=" + value);
        Open(settings);
        // Shown so that clicks and keys reach the list.
        frame->show();
    }
};

TEST_F(DefaultAction, DoubleClickEditsByDefault)
{
    // 7 is neither the mail value 1 nor the URL value 2 used below.
    SetClick("7");
    bool edited = false;
    WhenShown<CUserSheet>([&](CUserSheet& sheet) {
        edited = sheet.windowTitle() == "ユーザの編集" && sheet.m_strCode == "p2";
        Click(sheet, id::user_sheet::kCancelButton);
    });
    DoubleClickRow(RowNamed("Hanako"));
    EXPECT_TRUE(edited);
}

TEST_F(DefaultAction, MailAndUrlActionsGoToTheDesktop)
{
    struct Case {
        std::string click;
        std::string name;
        std::vector<std::string> opened;
        bool urlMessage;
    };
    // click=1 sends mail and click=2 opens the URL; the cases show Jiro with neither a mail
    // address nor a URL.
    const Case cases[] = {
        {"1", "Taro", {"mailto:%22Taro%22%3Ctaro@example.jp%3E"}, false},
        {"1", "Jiro", {}, false},
        {"2", "Taro", {"http://taro.example.jp/"}, false},
        {"2", "Jiro", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.click + " " + c.name);
        SetClick(c.click);
        shell.opened.clear();
        dialogs.messages.clear();
        // Only the missing URL shows a message, so only then is an answer queued.
        if (c.urlMessage)
            dialogs.nextAnswers = {MessageAnswer::Ok};
        SelectRow(RowNamed(c.name));
        list().setFocus();
        // Return on the selected row runs the action that click sets.
        QTest::keyClick(&list(), Qt::Key_Return);
        EXPECT_EQ(shell.opened, c.opened);
        ASSERT_EQ(dialogs.messages.size(), c.urlMessage ? 1u : 0u);
        if (c.urlMessage) {
            EXPECT_EQ(dialogs.messages[0].text, "URLを入力してください。");
            EXPECT_EQ(dialogs.messages[0].caption, "確認");
            EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
        }
    }
}

}  // namespace
}  // namespace kavel
