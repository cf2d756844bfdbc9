/*
 * Drives the main window's filter box through real keystrokes and clicks, then checks what follows
 * from it: which people the list shows, the selection, the count in status pane 1, the export and
 * the sort order. The ListFilter fixture reaches the box only through Ctrl+K sent to the current
 * focus widget and then types character by character, so each keystroke passes through the box's
 * own key handling. ShownNames and SelectedNames read the list back as names for comparison. Each
 * test calls Open and then ShowActive before sending keys, because the focus checks need an active
 * window.
 */
#include "window_fixture.h"

#include "editor/user_sheet.h"
#include "editor/user_sheet_controls.h"
#include "window_rules/resource_ids.h"
#include "window_rules/user_form.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTimer>

namespace kavel {
namespace {

using test::Sjis;

class ListFilter : public test::WindowTest {
protected:
    // Returned as a reference so tests can compare &Box() with QApplication::focusWidget() and
    // pass it to QTest directly.
    QLineEdit& Box() const { return *frame->GetFilterBox(); }

    // Ctrl+K from wherever the focus is, then `text` typed over the box's
    // selected text.
    void Filter(const QString& text)
    {
        // Sent to whichever widget has the focus, so the shortcut is tested as a user meets it
        // rather than by focusing the box directly.
        QTest::keyClick(frame->focusWidget(), Qt::Key_K, Qt::ControlModifier);
        // An ASSERT in a void helper returns only from the helper, so a failure here skips the
        // typing, but the calling test goes on.
        ASSERT_EQ(QApplication::focusWidget(), &Box());
        Type(&Box(), text);
    }

    // Key presses that carry the characters of `text`, Japanese ones too.
    static void Type(QWidget* widget, const QString& text)
    {
        // Each QChar becomes one press and release with Key_unknown and the character as event
        // text, so characters that have no Qt::Key value still arrive as typed input.
        for (const QChar character : text)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
    }

    // Column 0 in display order, so the comparisons check the order of the rows as well as their
    // membership.
    std::vector<std::string> ShownNames() const { return Column(0); }
    std::vector<std::string> SelectedNames() const
    {
        std::vector<std::string> names;
        // The ids come from the list's selection and the names from the document, so this reads
        // the selection without depending on the shown text.
        for (const PersonId id : list().SelectedPeople())
            names.emplace_back(doc.Person(id)->name());
        return names;
    }
    // Pane 1 holds the count: "2 / 6人" while a filter narrows the list, and "     6人", with no
    // "shown /" part, without a filter.
    QString CountPane() const { return frame->StatusPane(1)->text(); }
};

using Names = std::vector<std::string>;

TEST_F(ListFilter, CtrlKOrSlashFocusTheBoxAndEscapeClearsItAndGoesBackToTheList)
{
    Open();
    ShowActive();
    EXPECT_EQ(Box().placeholderText(), "絞り込み (Ctrl+K)");
    // The class name in a failure message tells which pane let Ctrl+K go elsewhere.
    for (QWidget* pane : std::initializer_list<QWidget*>{&list(), frame->GetInfoView(), &tree()}) {
        pane->setFocus();
        QTest::keyClick(pane, Qt::Key_K, Qt::ControlModifier);
        EXPECT_EQ(QApplication::focusWidget(), &Box()) << pane->metaObject()->className();
    }
    Filter("KYO");
    // KYO matches Saburo in Kyoto and Taro in Tokyo, so upper and lower case are not told apart.
    EXPECT_EQ(ShownNames(), (Names{"Saburo", "Taro"}));
    EXPECT_EQ(CountPane(), "2 / 6人");

    // Tab, Down and Enter go down into the list with the filter kept; "/"
    // there brings the text back selected.
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Down, Qt::Key_Return}) {
        // Each pass goes back to the box first, because the previous key left the focus in the
        // list.
        QTest::keyClick(frame->focusWidget(), Qt::Key_K, Qt::ControlModifier);
        QTest::keyClick(&Box(), key);
        EXPECT_EQ(QApplication::focusWidget(), &list()) << key;
        EXPECT_EQ(ShownNames(), (Names{"Saburo", "Taro"})) << key;
    }
    Type(&list(), "/");
    EXPECT_EQ(QApplication::focusWidget(), &Box());
    EXPECT_EQ(Box().selectedText(), "KYO");
    // The typing replaces the selected KYO, so the filter becomes osa and only Hanako, in Osaka,
    // remains.
    Type(&Box(), "osa");
    EXPECT_EQ(ShownNames(), (Names{"Hanako"}));
    EXPECT_EQ(CountPane(), "1 / 6人");

    // The box's own editing keys stay in the box.
    QTest::keyClick(&Box(), Qt::Key_Home);
    QTest::keyClick(&Box(), Qt::Key_Delete);
    EXPECT_EQ(Box().text(), "sa");
    // Home then Delete removes the o of osa and leaves sa; the unchanged count of six people shows
    // that Delete was not taken as the list's delete command.
    EXPECT_EQ(doc.People().size(), 6u);

    QTest::keyClick(&Box(), Qt::Key_Escape);
    EXPECT_TRUE(Box().text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), &list());
    EXPECT_EQ(ShownNames(), (Names{"Hanako", "Jiro", "Nobody", "Orphan", "Saburo", "Taro"}));
    // Escape empties the box, all six come back in name order, and the count loses its "shown /"
    // part.
    EXPECT_EQ(CountPane(), "     6人");
}

TEST_F(ListFilter, TheClearButtonOverTheTextEmptiesTheBoxAndShowsEverybody)
{
    Open();
    ShowActive();
    Filter("KYO");
    ASSERT_EQ(ShownNames(), (Names{"Saburo", "Taro"}));
    QAbstractButton* clear = nullptr;
    // The last visible button child of the box is taken as its clear button; the ASSERT below
    // stops the test if none is visible.
    for (QAbstractButton* button : Box().findChildren<QAbstractButton*>())
        if (button->isVisible())
            clear = button;
    ASSERT_NE(clear, nullptr);
    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_EQ(Box().text(), "");
    EXPECT_EQ(ShownNames(), (Names{"Hanako", "Jiro", "Nobody", "Orphan", "Saburo", "Taro"}));
    EXPECT_EQ(CountPane(), "     6人");
}

TEST_F(ListFilter, MatchesEveryShownColumnAndNoHiddenOne)
{
    // The sex column shown too; URL and mail address stay hidden.
    std::string settings = test::kSampleSettings;
    const std::string hiddenSex = Sjis("性別") + ",2,0,";
    // If the sample settings no longer contain the hidden entry, find returns npos and
    // std::string::replace throws out_of_range, so this line also pins that form of the settings.
    settings.replace(settings.find(hiddenSex), hiddenSex.size(), Sjis("性別") + ",2,1,");
    Open(settings);
    ShowActive();
    struct Case {
        QString typed;
        std::vector<std::string> names;
    };
    // Full-width ｋｙｏ finds the same people as kyo, text that appears only in the hidden mail or
    // URL columns finds nobody, and spaces alone count as no filter.
    const Case cases[] = {
        {"♂", {"Saburo", "Taro"}},
        {"不明", {"Jiro", "Nobody", "Orphan"}},
        {"WORK", {"Jiro", "Taro"}},
        {"ｋｙｏ", {"Saburo", "Taro"}},
        {"example", {}},
        {"   ", {"Hanako", "Jiro", "Nobody", "Orphan", "Saburo", "Taro"}},
    };
    for (const Case& c : cases) {
        Filter(c.typed);
        EXPECT_EQ(ShownNames(), c.names) << c.typed.toStdString();
        // Whitespace only counts as an empty filter, so "   " expects "     6人" rather than "6 /
        // 6人".
        const QString count = c.typed.trimmed().isEmpty() ? "     6人" : QString("%1 / 6人").arg(c.names.size());
        EXPECT_EQ(CountPane(), count) << c.typed.toStdString();
        // The export follows the number of rows shown.
        EXPECT_EQ(frame->CommandAction(id::kExport)->isEnabled(), !c.names.empty()) << c.typed.toStdString();
    }
}

TEST_F(ListFilter, ChangingTheGroupKeepsTheFilter)
{
    Open();
    ShowActive();
    Filter("nag");
    // nag leaves only Jiro among all six people.
    EXPECT_EQ(ShownNames(), (Names{"Jiro"}));
    SelectGroup("work");
    EXPECT_EQ(Box().text(), "nag");
    EXPECT_EQ(ShownNames(), (Names{"Jiro"}));
    // The total after the slash follows the selected group: work has 2 people and Family has 1, in
    // which nobody matches nag while the text stays in the box.
    EXPECT_EQ(CountPane(), "1 / 2人");
    SelectGroup("Family");
    EXPECT_EQ(model().rowCount(), 0);
    EXPECT_EQ(CountPane(), "0 / 1人");
    Filter("osa");
    EXPECT_EQ(ShownNames(), (Names{"Hanako"}));
    EXPECT_EQ(CountPane(), "1 / 1人");
}

TEST_F(ListFilter, TheSortOrderHoldsAcrossNarrowingAndWidening)
{
    Open();
    ShowActive();
    Filter("ro");
    EXPECT_EQ(ShownNames(), (Names{"Jiro", "Nobody", "Saburo", "Taro"}));
    // Descending, sorted among the narrowed rows only.
    ClickHeader(0);
    EXPECT_EQ(ShownNames(), (Names{"Taro", "Saburo", "Nobody", "Jiro"}));
    // Backspace widens ro to r, and Orphan comes back in its descending place rather than at the
    // end of the list.
    QTest::keyClick(&Box(), Qt::Key_Backspace);
    EXPECT_EQ(ShownNames(), (Names{"Taro", "Saburo", "Orphan", "Nobody", "Jiro"}));
    Type(&Box(), "o");
    EXPECT_EQ(ShownNames(), (Names{"Taro", "Saburo", "Nobody", "Jiro"}));
    QTest::keyClick(&Box(), Qt::Key_Escape);
    // Escape shows all six, and they are still in descending order.
    EXPECT_EQ(ShownNames(), (Names{"Taro", "Saburo", "Orphan", "Nobody", "Jiro", "Hanako"}));
    // Sorted by the address column with the full list, then narrowed.
    ClickHeader(4);
    Filter("o");
    // Every one of the six addresses contains an o, so all stay, in ascending address order.
    EXPECT_EQ(Column(4), (Names{"Fukuoka", "Kyoto", "Nagoya", "Osaka", "Sapporo", "Tokyo"}));
    Filter("ka");
    // ka keeps Fukuoka and Osaka, and the address order holds.
    EXPECT_EQ(Column(4), (Names{"Fukuoka", "Osaka"}));
}

TEST_F(ListFilter, AnAddedPersonStaysInViewUntilTheTextChanges)
{
    Open();
    ShowActive();
    Filter("kyot");
    ASSERT_EQ(ShownNames(), (Names{"Saburo"}));
    bool shown = false;
    // singleShot(0) fires inside the modal sheet's own event loop, so the lambda can drive the
    // dialog that OnCommand opens and blocks on; shown records whether a sheet was really there.
    QTimer::singleShot(0, [&] {
        auto* sheet = qobject_cast<CUserSheet*>(QApplication::activeModalWidget());
        shown = sheet != nullptr;
        if (sheet == nullptr)
            return;
        // Types the name into whichever field of the sheet has the focus first.
        QTest::keyClicks(sheet->focusWidget(), "Hanzo");
        sheet->findChild<QAbstractButton*>(QString::number(id::user_sheet::kOkButton))->click();
    });
    frame->OnCommand(id::kAddUser);
    ASSERT_TRUE(shown);
    // Hanzo does not match kyot but is shown after Saburo, and the total becomes 7.
    EXPECT_EQ(ShownNames(), (Names{"Saburo", "Hanzo"}));
    EXPECT_EQ(CountPane(), "2 / 7人");
    Type(&Box(), "o");
    // The next keystroke reapplies the filter as kyoto and drops Hanzo.
    EXPECT_EQ(ShownNames(), (Names{"Saburo"}));
    EXPECT_EQ(CountPane(), "1 / 7人");
}

TEST_F(ListFilter, AnEditedPersonStaysInViewAndIsFoundByTheNewTexts)
{
    Open();
    ShowActive();
    Filter("kyo");
    ASSERT_EQ(ShownNames(), (Names{"Saburo", "Taro"}));
    ClickRow(0);
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto* sheet = qobject_cast<CUserSheet*>(QApplication::activeModalWidget());
        shown = sheet != nullptr;
        if (sheet == nullptr)
            return;
        sheet->findChild<QLineEdit*>(QString::number(id::basic_page::kAddressEdit))->setText("Nara");
        sheet->findChild<QAbstractButton*>(QString::number(id::user_sheet::kOkButton))->click();
    });
    frame->OnCommand(id::kEditUser);
    ASSERT_TRUE(shown);
    // Saburo's address is now Nara, yet both rows stay until the text changes.
    EXPECT_EQ(ShownNames(), (Names{"Saburo", "Taro"}));
    EXPECT_EQ(CountPane(), "2 / 6人");
    Type(&Box(), "t");
    // kyot now matches neither Saburo, in Nara, nor Taro, in Tokyo, so the list empties.
    EXPECT_EQ(ShownNames(), Names{});
    // The window is active again once the editor has gone.
    ShowActive();
    Filter("NAR");
    EXPECT_EQ(ShownNames(), (Names{"Saburo"}));
}

// The filter's texts are folded in the background once the list shows;
// changes of the document meanwhile, wherever that work has come, are found
// by their new texts and never by their old ones.
TEST_F(ListFilter, ChangesWhileTheFilterIsPreparedAreFoundByTheirNewTexts)
{
    std::string people;
    // 20,000 people in group gw give the background folding plenty to do while the document
    // changes below.
    for (int i = 0; i < 20000; ++i)
        people += "\"c" + std::to_string(i) + "\",\"Member" + std::to_string(i) + "\",\"gw\",\"1\",\"A\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\r\n";
    Open(test::kSampleSettings, people);
    ShowActive();
    // One pass of queued events lets the list appear and the background work start before the
    // changes arrive.
    QApplication::processEvents();

    // The ids are copied out first because the deletion and the addition below change
    // doc.People().
    const std::vector<PersonId> ids(doc.People().begin(), doc.People().end());
    UserRecord renamed = *doc.Person(ids[19999]);
    renamed.setText(UserText::Name, "Zebra");
    doc.UpdateUser(ids[19999], renamed);
    doc.DeleteUser(ids[5]);
    doc.AddUserFromLine("n1,Newcomer,gw", true);
    ASSERT_TRUE(doc.UpdateGroup("gw", GroupRecord{"office", "gw", "", ""}));

    struct Case {
        QString typed;
        std::size_t rows;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"zebra", 1}, {"member19999", 0}, {"member5", 1110}, {"newcomer", 1}, {"office", 20000}, {"work", 0}}) {
        Filter(c.typed);
        EXPECT_EQ(ShownNames().size(), c.rows) << c.typed.toStdString();
    }
}

TEST_F(ListFilter, SelectedPeopleStaySelectedWhileShownAndCanBeDeleted)
{
    Open();
    ShowActive();
    ClickRow(4);
    ClickRow(5, Qt::ControlModifier);
    ClickRow(0, Qt::ControlModifier);
    // Ctrl-clicks on rows 4, 5 and 0 select three people, read back in name order.
    ASSERT_EQ(SelectedNames(), (Names{"Hanako", "Saburo", "Taro"}));
    Filter("kyo");
    EXPECT_EQ(SelectedNames(), (Names{"Saburo", "Taro"}));
    Filter("kyot");
    EXPECT_EQ(SelectedNames(), (Names{"Saburo"}));
    EXPECT_EQ(DescribedName(), "Saburo");
    QTest::keyClick(&Box(), Qt::Key_Escape);
    // Clearing the filter keeps Saburo selected; Hanako and Taro, deselected while they were
    // hidden, do not come back.
    EXPECT_EQ(SelectedNames(), (Names{"Saburo"}));

    Filter("kyo");
    ClickRow(0);
    // The Shift-click selects both rows that kyo shows, and Yes confirms the deletion Delete asks
    // about.
    ClickRow(1, Qt::ShiftModifier);
    dialogs.nextAnswers = {MessageAnswer::Yes};
    QTest::keyClick(&list(), Qt::Key_Delete);
    EXPECT_EQ(model().rowCount(), 0);
    // Both people are gone from the list, the document total and the data file.
    EXPECT_EQ(CountPane(), "0 / 4人");
    EXPECT_EQ(Read("kavel.dat").find("Saburo"), std::string::npos);
    EXPECT_EQ(Read("kavel.dat").find("Taro"), std::string::npos);
    // Ctrl+K from the list and then Escape clear the filter, so the four remaining people show.
    QTest::keyClick(&list(), Qt::Key_K, Qt::ControlModifier);
    QTest::keyClick(&Box(), Qt::Key_Escape);
    EXPECT_EQ(ShownNames(), (Names{"Hanako", "Jiro", "Nobody", "Orphan"}));
}

TEST_F(ListFilter, TheExportWritesTheNarrowedList)
{
    Open();
    ShowActive();
    Filter("kyo");
    // The queued path answers the export's file dialog and No answers the message that follows.
    dialogs.nextPaths = {QString::fromStdString(Path("shown.csv"))};
    dialogs.nextAnswers = {MessageAnswer::No};
    frame->CommandAction(id::kExport)->trigger();
    const std::string header = Sjis("名前,グループ名,年齢,血液型,住所,電話,メモ１,メモ２");
    // Only the two shown rows, Saburo and Taro, are written after the header.
    EXPECT_EQ(Read("shown.csv"), header + "\r\nSaburo,club,19,AB,Kyoto,075,,\r\nTaro,work,35,A,Tokyo,03,m,\r\n");
}

}  // namespace
}  // namespace kavel
