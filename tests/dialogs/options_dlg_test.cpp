/*
 * Tests of the options dialog over kavel.ini. SetUp builds and shows the dialog over whatever file
 * exists, which is none for a test's first dialog, and Reopen writes a file first and then
 * rebuilds the dialog. Table-driven cases map stored [list] click and readingsort values and the
 * [user] pane value to the radio and check states. Other cases check what OK writes, how often
 * kavel.ini is replaced and when the restart notice appears.
 */
#include "dialogs/options_dlg.h"

#include "dialog_fixture.h"
#include "support/file_replacements.h"

#include <string>
#include <vector>

namespace kavel {
namespace {

class OptionsDialog : public test::DialogTest {
protected:
    void SetUp() override
    {
        // Assigning a new dialog destroys the one from an earlier call, so Reopen and the cancel
        // test get a fresh dialog over the current file.
        dialog = std::make_unique<COptionsDlg>();
        dialog->show();
    }

    // Opens the dialog again over `settings`.
    void Reopen(const std::string& settings)
    {
        Write("kavel.ini", settings);
        SetUp();
    }

    std::unique_ptr<COptionsDlg> dialog;
};

TEST_F(OptionsDialog, ShowsTheStoredChoices)
{
    struct Case {
        const char* settings;
        int radio;
        bool paneShown;
        bool readingSort;
    };
    // Only a pane value of 0, or no pane key, ticks the pane box, while 1 and 5 leave it clear. A
    // click value of 7 selects the URL radio, as 2 does. Only a readingsort value of 1 ticks the
    // reading box, and 2 does not.
    const Case cases[] = {
        {"", COptionsDlg::kEditUserRadio, true, false},
        {"[list]\r\nclick=0\r\n[user]\r\npane=0\r\n", COptionsDlg::kEditUserRadio, true, false},
        {"[list]\r\nclick=1\r\n[user]\r\npane=1\r\n", COptionsDlg::kSendMailRadio, false, false},
        {"[list]\r\nclick=2\r\nreadingsort=1\r\n", COptionsDlg::kOpenUrlRadio, true, true},
        {"[list]\r\nclick=7\r\nreadingsort=2\r\n[user]\r\npane=5\r\n", COptionsDlg::kOpenUrlRadio, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        Reopen(c.settings);
        EXPECT_TRUE(Checked(*dialog, c.radio));
        EXPECT_EQ(Checked(*dialog, COptionsDlg::kShowPaneCheck), c.paneShown);
        EXPECT_EQ(Checked(*dialog, COptionsDlg::kReadingSortCheck), c.readingSort);
    }
    EXPECT_EQ(Find<QAbstractButton>(*dialog, COptionsDlg::kReadingSortCheck)->text(), "名前の列を読みの順に並べる");
}

TEST_F(OptionsDialog, OkWritesTheClickAndOnlyAChangedPane)
{
    struct Case {
        const char* name;
        const char* settings;
        std::vector<int> clicks;
        const char* stored;
        bool message;
        int replacements;  // of kavel.ini: both keys go in one
    };
    // A click value of 7 is rewritten as 2 because the URL radio is shown for it. A pane that is
    // set and then cleared again writes nothing. A new key goes at the end of the file, in a new
    // section when its section is missing.
    const Case cases[] = {
        {"only the click", "[list]\r\nclick=0\r\n[user]\r\npane=0\r\n", {COptionsDlg::kSendMailRadio},
         "[list]\r\nclick=1\r\n[user]\r\npane=0\r\n", false, 1},
        {"the pane set and cleared again", "[list]\r\nclick=0\r\n[user]\r\npane=0\r\n", {COptionsDlg::kShowPaneCheck, COptionsDlg::kShowPaneCheck},
         "[list]\r\nclick=0\r\n[user]\r\npane=0\r\n", false, 0},
        {"a pane of 5 untouched", "[list]\r\nclick=1\r\n[user]\r\npane=5\r\n", {},
         "[list]\r\nclick=1\r\n[user]\r\npane=5\r\n", false, 0},
        {"a click of 7", "[list]\r\nclick=7\r\n", {}, "[list]\r\nclick=2\r\n", false, 1},
        {"the pane cleared", "[list]\r\nclick=0\r\n", {COptionsDlg::kShowPaneCheck, COptionsDlg::kEditUserRadio},
         "[list]\r\nclick=0\r\n[user]\r\npane=1\r\n", true, 1},
        {"a pane of 5 set", "[user]\r\npane=5\r\n", {COptionsDlg::kShowPaneCheck, COptionsDlg::kOpenUrlRadio},
         "[user]\r\npane=0\r\n[list]\r\nclick=2\r\n", true, 1},
        {"the reading order chosen", "[list]\r\nclick=0\r\n", {COptionsDlg::kReadingSortCheck},
         "[list]\r\nclick=0\r\nreadingsort=1\r\n", false, 1},
        {"the reading order given up", "[list]\r\nclick=0\r\nreadingsort=1\r\n", {COptionsDlg::kReadingSortCheck},
         "[list]\r\nclick=0\r\nreadingsort=0\r\n", false, 1},
        {"a reading order of 5 untouched", "[list]\r\nclick=0\r\nreadingsort=5\r\n", {},
         "[list]\r\nclick=0\r\nreadingsort=5\r\n", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reopen(c.settings);
        for (const int number : c.clicks)
            Click(*dialog, number);
        // The notice is answered from a queue, so the answer must be in place before OK opens the
        // notice.
        if (c.message)
            dialogs.nextAnswers.push_back(MessageAnswer::Ok);
        // Clears the messages left by earlier cases so that the count covers only this OK.
        dialogs.messages.clear();
        // Counting starts just before OK, so only the writes made by OK are counted.
        test::FileReplacements replacements(folder.path(), "kavel.ini");
        Click(*dialog, COptionsDlg::kOkButton);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(Read("kavel.ini"), c.stored);
        EXPECT_EQ(replacements.Count(), c.replacements);
        ASSERT_EQ(dialogs.messages.size(), c.message ? 1U : 0U);
        if (c.message) {
            EXPECT_EQ(dialogs.messages[0].text, "設定の変更は次回起動時から有効になります。");
            EXPECT_EQ(dialogs.messages[0].caption, "設定の変更");
            EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Information);
        }
    }
}

TEST_F(OptionsDialog, EnterPressesOk)
{
    Click(*dialog, COptionsDlg::kSendMailRadio);
    // Return triggers OK. With no file at the start and the pane untouched, only the click key is
    // written.
    QTest::keyClick(dialog.get(), Qt::Key_Return);
    EXPECT_EQ(Read("kavel.ini"), "[list]\r\nclick=1\r\n");
}

TEST_F(OptionsDialog, CancelAndEscapeWriteNothing)
{
    const std::string settings = "[list]\r\nclick=0\r\n[user]\r\npane=0\r\n";
    Reopen(settings);
    Click(*dialog, COptionsDlg::kOpenUrlRadio);
    Click(*dialog, COptionsDlg::kShowPaneCheck);
    Click(*dialog, COptionsDlg::kCancelButton);
    EXPECT_FALSE(dialog->isVisible());
    // A fresh dialog over the same file, this time closed with Escape instead of the Cancel
    // button.
    SetUp();
    Click(*dialog, COptionsDlg::kSendMailRadio);
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(Read("kavel.ini"), settings);
}

}  // namespace
}  // namespace kavel
