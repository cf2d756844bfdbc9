/*
 * Drives the search dialog through the main window fixture. Commands open it, a combo box picks
 * the target column, typed key events fill the text, and clicks on the find buttons move the tree
 * and list selection. After each step the test reads a Place: the selected tree node and the first
 * selected person's name. A run of presses can then be compared as one vector. Message boxes are
 * answered from the fixture's queue of answers and checked through its record of messages. Some
 * tests change the settings or data before Open to vary the shown columns, the sex column and the
 * reading column.
 */
#include "dialogs/display_columns_dlg.h"
#include "dialogs/search_dlg.h"

#include "window_fixture.h"
#include "window_rules/list_columns.h"
#include "window_rules/resource_ids.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>

#include <string>
#include <utility>
#include <vector>

namespace kavel {
namespace {

using test::Sjis;

// Where a search step left the window: the tree's node and the selected
// person's name (empty without a selected row).
using Place = std::pair<std::string, std::string>;

// Adds search helpers to the window fixture; every helper finds its widgets in a dialog by
// resource id.
class SearchDialog : public test::WindowTest {
protected:
    // Each command creates another dialog rather than reusing one, and the helper takes the last
    // child found as the dialog this command opened.
    CSearchDlg& OpenSearch(int command = id::kSearch)
    {
        frame->OnCommand(command);
        const QList<CSearchDlg*> open = frame->findChildren<CSearchDlg*>();
        EXPECT_FALSE(open.isEmpty());
        return *open.back();
    }

    // A dialog searching `target` for `text`.
    CSearchDlg& Search(const char* target, const QString& text)
    {
        CSearchDlg& dialog = OpenSearch();
        // findText returns -1 for a text the combo box lacks, which leaves no current item and an
        // empty current text, so the check below catches a target name that is not listed.
        auto* targets = Find<QComboBox>(dialog, CSearchDlg::kTargetList);
        targets->setCurrentIndex(targets->findText(QString::fromUtf8(target)));
        EXPECT_EQ(targets->currentText(), QString::fromUtf8(target));
        // Key events that carry their text, as an input method delivers them.
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, Find<QLineEdit>(dialog, CSearchDlg::kTextEdit), Qt::Key_unknown, QString(ch),
                                Qt::NoModifier);
        // The dialog stays open, so later Search calls add further dialogs beside it.
        return dialog;
    }

    // With several rows selected only the first counts; with none the name is empty, as Place
    // expects.
    Place Here() const
    {
        const std::vector<PersonId> selected = list().SelectedPeople();
        return {tree().SelectedItemName(),
                selected.empty() ? std::string() : std::string(doc.Person(selected.front())->name())};
    }

    // The places that `count` presses of `button` visit.
    std::vector<Place> Presses(const CSearchDlg& dialog, int button, int count) const
    {
        // A reading follows each click at once, so the vector holds the place after every press in
        // order; a count of zero gives an empty vector.
        std::vector<Place> places;
        for (int i = 0; i < count; ++i) {
            QTest::mouseClick(Find<QAbstractButton>(dialog, button), Qt::LeftButton);
            places.push_back(Here());
        }
        return places;
    }

    // One more press ends with the not-found message, the tree back on
    // `start`, where that step began, and no row selected.
    void ExpectNotFound(const CSearchDlg& dialog, int button, const Place& start)
    {
        // The answer is queued before the click because the box appears during it; clearing the
        // record first lets a size of 1 prove exactly one box was shown.
        dialogs.nextAnswers.push_back(MessageAnswer::Ok);
        dialogs.messages.clear();
        QTest::mouseClick(Find<QAbstractButton>(dialog, button), Qt::LeftButton);
        ASSERT_EQ(dialogs.messages.size(), 1U);
        EXPECT_EQ(dialogs.messages[0].text, "一致するデータはありませんでした");
        EXPECT_EQ(dialogs.messages[0].caption, "検索完了");
        EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Warning);
        // The failed step must restore the starting place, and painting must be enabled again on
        // both the frame and the list.
        EXPECT_EQ(Here(), start);
        EXPECT_TRUE(frame->updatesEnabled());
        EXPECT_TRUE(list().updatesEnabled());
    }

    // Name of the tree's root node in the byte form that Here returns.
    const std::string all = Sjis("全体");
};

TEST_F(SearchDialog, EveryCommandOpensAnotherModelessDialog)
{
    Open();
    int count = 0;
    // Each of the five commands adds one dialog, so after the n-th command the frame holds n
    // dialogs.
    for (const int command : {id::kSearch, id::kSearchKey, id::kToolbarSearch, id::kTreeSearch, id::kListSearch}) {
        CSearchDlg& dialog = OpenSearch(command);
        EXPECT_EQ(frame->findChildren<CSearchDlg*>().size(), ++count) << command;
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.isModal());
        EXPECT_EQ(dialog.windowTitle(), "検索");
        // Typing goes into the text at once.
        EXPECT_EQ(dialog.focusWidget(), Find<QLineEdit>(dialog, CSearchDlg::kTextEdit));
    }
    // Only visibility is checked after Close; the dialog object may still exist.
    CSearchDlg& last = *frame->findChildren<CSearchDlg*>().back();
    QTest::mouseClick(Find<QAbstractButton>(last, CSearchDlg::kCloseButton), Qt::LeftButton);
    EXPECT_FALSE(last.isVisible());
}

TEST_F(SearchDialog, TargetsAreTheShownColumnsInDisplayOrder)
{
    Open();
    const auto* targets = Find<QComboBox>(OpenSearch(), CSearchDlg::kTargetList);
    QStringList texts;
    for (int i = 0; i < targets->count(); ++i)
        texts << targets->itemText(i);
    EXPECT_EQ(texts, QStringList({"名前", "年齢", "血液型", "住所", "電話", "メモ１", "メモ２"}));
    // The first target is selected on opening, so Search changes it only when another text is
    // asked for.
    EXPECT_EQ(targets->currentIndex(), 0);
}

TEST_F(SearchDialog, WithoutTargetsTheFindButtonsAreDisabled)
{
    // Settings whose list section has just two titles, neither of which becomes a search target.
    Open("[app]\r\nrun=1\r\n[list]\r\ntitle1=\x96\xBC\x91\x4F,0,0,100\r\ntitle2=\x83\x4F\x83\x8B\x81\x5B\x83\x76\x96\xBC,1,1,100\r\n");
    const CSearchDlg& dialog = OpenSearch();
    EXPECT_EQ(Find<QComboBox>(dialog, CSearchDlg::kTargetList)->count(), 0);
    EXPECT_FALSE(Find<QWidget>(dialog, CSearchDlg::kFindNextButton)->isEnabled());
    EXPECT_FALSE(Find<QWidget>(dialog, CSearchDlg::kFindPreviousButton)->isEnabled());
}

TEST_F(SearchDialog, AnEmptyTextIsRefused)
{
    Open();
    const CSearchDlg& dialog = OpenSearch();
    // The two buttons word the same refusal differently; each must raise exactly one error box and
    // leave the root selected with no row.
    for (const auto& [button, text] : {std::pair{CSearchDlg::kFindNextButton, "文字を入力してください"},
                                       std::pair{CSearchDlg::kFindPreviousButton, "文字を入力してください。"}}) {
        dialogs.nextAnswers.push_back(MessageAnswer::Ok);
        dialogs.messages.clear();
        QTest::mouseClick(Find<QAbstractButton>(dialog, button), Qt::LeftButton);
        ASSERT_EQ(dialogs.messages.size(), 1U);
        EXPECT_EQ(dialogs.messages[0].text, text);
        EXPECT_EQ(dialogs.messages[0].caption, "入力エラー");
        EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
        EXPECT_EQ(Here(), Place(all, ""));
    }
}

TEST_F(SearchDialog, FindNextVisitsEveryMatchAcrossTheGroups)
{
    Open();
    // Find next walks the root's rows first and then the groups club and work, so a person appears
    // once per place they are listed. The failed ninth press stays on work.
    const CSearchDlg& dialog = Search("住所", "o");
    EXPECT_EQ(Presses(dialog, CSearchDlg::kFindNextButton, 8),
              (std::vector<Place>{{all, "Jiro"}, {all, "Nobody"}, {all, "Orphan"}, {all, "Saburo"}, {all, "Taro"},
                                  {"club", "Saburo"}, {"work", "Jiro"}, {"work", "Taro"}}));
    ExpectNotFound(dialog, CSearchDlg::kFindNextButton, {"work", ""});
    // The list still shows the two rows of work after the search ends there.
    EXPECT_EQ(model().rowCount(), 2);
}

TEST_F(SearchDialog, EnterFindsNext)
{
    Open();
    CSearchDlg& dialog = Search("名前", "Hana");
    // Return acts as find next.
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(Here(), Place(all, "Hanako"));
}

TEST_F(SearchDialog, FindPreviousFromTheFirstRowGoesToThePreviousGroup)
{
    Open();
    SelectGroup("work");
    SelectRow(0);
    // Starting on the first row of work, find previous leaves the group, takes the last match in
    // club, then walks the root's matches backwards.
    const CSearchDlg& dialog = Search("住所", "o");
    EXPECT_EQ(Presses(dialog, CSearchDlg::kFindPreviousButton, 3),
              (std::vector<Place>{{"club", "Saburo"}, {all, "Taro"}, {all, "Saburo"}}));
}

TEST_F(SearchDialog, MatchingIsCaseSensitiveAndFindsAPersonUnderRootAndGroup)
{
    Open();
    // An upper-case O matches only Hanako's address, not the lower-case o of the others. She is
    // found under the root and again under Family.
    const CSearchDlg& dialog = Search("住所", "O");
    EXPECT_EQ(Presses(dialog, CSearchDlg::kFindNextButton, 2), (std::vector<Place>{{all, "Hanako"}, {"Family", "Hanako"}}));
    ExpectNotFound(dialog, CSearchDlg::kFindNextButton, {"Family", ""});
    EXPECT_EQ(model().rowCount(), 1);
}

TEST_F(SearchDialog, SexTextsFindTheirCodes)
{
    std::string settings = test::kSampleSettings;
    const std::string hidden = Sjis("性別,2,0,");
    // Flipping the third value of the sex title from 0 to 1 makes the sex column a search target.
    settings.replace(settings.find(hidden), hidden.size(), Sjis("性別,2,1,"));
    Open(settings);
    struct Case {
        const char* text;
        std::vector<Place> places;
    };
    // Sex is matched by its shown text, not the stored code. Symbol and word forms both match,
    // part of a word matches, and the digit 1 matches nobody.
    const std::vector<Case> cases = {
        {"♂", {{all, "Saburo"}, {all, "Taro"}, {"club", "Saburo"}, {"work", "Taro"}}},
        {"♀", {{all, "Hanako"}, {"Family", "Hanako"}}},
        {"男", {{all, "Saburo"}, {all, "Taro"}, {"club", "Saburo"}, {"work", "Taro"}}},
        {"女性", {{all, "Hanako"}, {"Family", "Hanako"}}},
        {"不明", {{all, "Jiro"}, {all, "Nobody"}, {all, "Orphan"}, {"work", "Jiro"}}},
        {"不", {{all, "Jiro"}}},
        {"明", {{all, "Jiro"}}},
        {"1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Every case restarts from the root with nothing selected; the earlier dialog stays open,
        // and Search works on the newest one.
        tree().setCurrentItem(tree().RootItem());
        list().clearSelection();
        const CSearchDlg& dialog = Search("性別", QString::fromUtf8(c.text));
        EXPECT_EQ(Presses(dialog, CSearchDlg::kFindNextButton, static_cast<int>(c.places.size())), c.places);
        // Cases with exactly one match skip the not-found press. A case with no matches expects
        // the failed search to stay on the root, the others on the last match's node.
        if (c.places.size() != 1)
            ExpectNotFound(dialog, CSearchDlg::kFindNextButton, {c.places.empty() ? all : c.places.back().first, ""});
    }
}

TEST_F(SearchDialog, TheReadingIsFoundBySoundSuggestionAndRomaji)
{
    std::string settings = test::kSampleSettings;
    const std::string click = "click=0\r\n";
    // Inserts a shown title for column 11 before the click key, so the reading becomes a search
    // target.
    settings.insert(settings.find(click), Sjis("title12=ふりがな,11,1,100\r\n"));
    // 佐藤 has no reading stored: the suggestion is found.
    Open(settings, Sjis("\"p1\",\"鈴木\",\"gw\",\"1\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"すずき\",\r\n"
                        "\"p2\",\"佐藤\",\"gf\",\"2\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\r\n"
                        "\"p3\",\"須々木\",\"gc\",\"2\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"ｽｽﾞｷ\",\r\n"));
    struct Case {
        const char* text;
        std::vector<std::string> names;
    };
    // Katakana and romaji find both the hiragana and the half-width katakana readings. Hiragana
    // and upper-case romaji find 佐藤 through the suggested reading. For tanaka no press is made.
    const std::vector<Case> cases = {
        {"スズキ", {"須々木", "鈴木"}},
        {"suzuki", {"須々木", "鈴木"}},
        {"さとう", {"佐藤"}},
        {"SATO", {"佐藤"}},
        {"tanaka", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        tree().setCurrentItem(tree().RootItem());
        list().clearSelection();
        const CSearchDlg& dialog = Search("ふりがな", QString::fromUtf8(c.text));
        std::vector<Place> expected;
        for (const std::string& name : c.names)
            expected.push_back({all, Sjis(name)});
        EXPECT_EQ(Presses(dialog, CSearchDlg::kFindNextButton, static_cast<int>(expected.size())), expected);
        // Closes this case's dialog before the next case opens its own.
        frame->findChildren<CSearchDlg*>().back()->close();
    }
}

TEST_F(SearchDialog, SaysWhenTheQuickFilterNarrowsTheRowsItSearches)
{
    Open();
    ShowActive();
    CSearchDlg& dialog = Search("名前", "o");
    dialog.show();
    // While the list is unfiltered the note stays hidden.
    EXPECT_TRUE(Find<QWidget>(dialog, CSearchDlg::kFilteredNote)->isHidden());

    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    list().setFocus();
    // Ctrl+K on the list leads to the quick filter box. Typing T there must filter the list, which
    // is asserted before going back to the dialog.
    QTest::keyClick(&list(), Qt::Key_K, Qt::ControlModifier);
    QTest::sendKeyEvent(QTest::Click, frame->GetFilterBox(), Qt::Key_unknown, "T", Qt::NoModifier);
    ASSERT_TRUE(list().model().IsFiltered());

    // Back in the dialog, it says so once it searches.
    Click(dialog, CSearchDlg::kFindNextButton);
    const auto* note = Find<QLabel>(dialog, CSearchDlg::kFilteredNote);
    EXPECT_FALSE(note->isHidden());
    EXPECT_EQ(note->text(), "絞り込み中の一覧から検索します。");
}

TEST_F(SearchDialog, ChosenColumnsShowAtOnceEverywhere)
{
    Open();
    // The display-columns dialog is modal, so its handling is queued on the event loop before the
    // command opens it; the lambda runs inside the modal loop.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<CDisplayColumnsDlg*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            ADD_FAILURE() << "the display-columns dialog is not shown";
            return;
        }
        auto* rows = dialog->findChild<QTreeWidget*>(QString::number(CDisplayColumnsDlg::kColumnList));
        // Space toggles row 2, shown below as the sex column appearing; row 7 is then selected and
        // its title replaced by Home.
        rows->setCurrentItem(rows->topLevelItem(2));
        QTest::keyClick(rows, Qt::Key_Space);
        rows->setCurrentItem(rows->topLevelItem(7));
        auto* title = dialog->findChild<QLineEdit*>(QString::number(CDisplayColumnsDlg::kTitleEdit));
        title->selectAll();
        QTest::keyClicks(title, "Home");
        QTest::mouseClick(dialog->findChild<QAbstractButton*>(QString::number(CDisplayColumnsDlg::kOkButton)),
                          Qt::LeftButton);
        // If OK left the dialog open, rejecting it lets the modal call return so the test cannot
        // hang.
        if (dialog->isVisible())
            dialog->reject();
    });
    frame->OnCommand(id::kDisplayColumns);
    EXPECT_EQ(Headers(), (std::vector<std::string>{Sjis("名前"), Sjis("グループ名"), Sjis("性別"), Sjis("年齢"),
                                                   Sjis("血液型"), "Home", Sjis("電話"), Sjis("メモ１"),
                                                   Sjis("メモ２")}));
    // Field 8 is the address, whose label now reads Home.
    EXPECT_EQ(FieldLabel(8), "Home");
    // A dialog opened afterwards lists the newly shown sex column second and the address under its
    // new title.
    const auto* targets = Find<QComboBox>(OpenSearch(), CSearchDlg::kTargetList);
    EXPECT_EQ(targets->itemText(1), "性別");
    EXPECT_EQ(targets->itemText(4), "Home");
}

}  // namespace
}  // namespace kavel
