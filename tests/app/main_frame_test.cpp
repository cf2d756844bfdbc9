/*
 * Checks the main frame's menus, toolbar, dialogs, command enabling, status panes, cross-group
 * search, the saving at exit and the pane sizes, using the document, frame and scripted dialogs of
 * the WindowTest fixture. Tests that depend on Qt's real layout or focus show the window and wait
 * until it is exposed or active before they measure; the others check state right after Open.
 * Answers to message boxes are queued in dialogs.nextAnswers in the order the command asks, and
 * what was shown is read back from dialogs.messages. File permissions are made read-only to force
 * failed saves and are set back afterwards.
 */
#include "window_fixture.h"

#include "window_rules/resource_ids.h"

#include "app/about_dialog.h"
#include "app/kavel_app.h"
#include "app/status_progress.h"
#include "dialogs/display_columns_dlg.h"
#include "dialogs/options_dlg.h"
#include "dialogs/search_dlg.h"
#include "editor/shortcut_dlg.h"
#include "editor/user_sheet.h"
#include "views/group_dlg.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTest>
#include <QToolBar>

#include <ostream>

namespace kavel {
namespace {

using test::Sjis;

// Adds nothing to WindowTest and only gives these tests a suite name.
class MainFrame : public test::WindowTest {};

TEST_F(MainFrame, MenuOfFivePopupsAndToolbarInOrder)
{
    Open();
    QStringList titles;
    for (QAction* popup : frame->menuBar()->actions())
        titles << popup->text();
    // The texts are compared verbatim, so the & mnemonics, and below the tab before the shortcut,
    // are part of the check.
    EXPECT_EQ(titles, QStringList({"ファイル(&F)", "ユーザー(&U)", "グループ(&G)", "ツール(&T)", "ヘルプ(&H)"}));
    EXPECT_EQ(frame->CommandAction(id::kExport)->text(), "表示データを出力(&C)...\tCtrl+S");
    EXPECT_EQ(frame->CommandAction(id::kExport)->statusTip(), "表示データしているデータをファイルに保存します。");
    EXPECT_EQ(frame->CommandAction(id::kExport)->toolTip(), "表示データを出力");
    EXPECT_EQ(frame->CommandAction(id::kContact)->toolTip(), "カヴェルに関する質問、ご意見をお待ちしています。");
    EXPECT_EQ(frame->CommandAction(id::kSearchKey)->shortcut(), QKeySequence("Ctrl+F"));
    EXPECT_EQ(frame->CommandAction(id::kOpenUrlKey)->shortcut(), QKeySequence("Alt+W"));

    auto* toolBar = frame->findChild<QToolBar*>(QString::number(id::kMainResource));
    ASSERT_NE(toolBar, nullptr);
    std::vector<int> buttons;
    for (QAction* action : toolBar->actions())
        buttons.push_back(action->isSeparator() ? 0 : action->data().toInt());
    EXPECT_EQ(buttons, (std::vector<int>{id::kAddGroup, id::kAddUser, 0, id::kExport, id::kToolbarSearch,
                                         id::kSendMail, id::kOpenUrl, 0, id::kHelp}));
    for (QAction* action : toolBar->actions())
        EXPECT_TRUE(action->isSeparator() || !action->icon().isNull()) << action->data().toInt();
}

TEST_F(MainFrame, DialogsHaveATitleAndACloseButtonOnly)
{
    Open();
    // Built in a lambda that is called at once, so the vector can be const; each unique_ptr
    // deletes its dialog at the end of the test, before the fixture's frame goes.
    const std::vector<std::unique_ptr<QDialog>> dialogs = [&] {
        std::vector<std::unique_ptr<QDialog>> made;
        made.push_back(std::make_unique<CUserSheet>(doc, "ユーザの追加", UserSheetSetup{}, frame.get()));
        made.push_back(std::make_unique<CShortcutDlg>(frame.get()));
        made.push_back(std::make_unique<CGroupDlg>(doc, frame.get()));
        made.push_back(std::make_unique<CAboutDlg>(frame.get()));
        made.push_back(std::make_unique<COptionsDlg>(frame.get()));
        made.push_back(std::make_unique<CDisplayColumnsDlg>(frame.get()));
        made.push_back(std::make_unique<CSearchDlg>(*frame, frame.get()));
        return made;
    }();
    for (const auto& dialog : dialogs) {
        // The class name in each failure tells which dialog broke the rule.
        SCOPED_TRACE(dialog->metaObject()->className());
        const Qt::WindowFlags flags = dialog->windowFlags();
        // With CustomizeWindowHint, Qt shows only the title bar buttons whose hints are set, so
        // the two checks below decide which buttons appear.
        EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        // A size of its own, which the user does not change.
        dialog->show();
        // Equal minimum and maximum sizes mean a fixed size; this is checked while the dialog is
        // shown.
        EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
        EXPECT_GE(dialog->width(), 300);
        dialog->hide();
    }
}

TEST_F(MainFrame, EnablingFollowsTheSelection)
{
    Open();
    // Before any group is selected, group deletion is off, while commands that need no selection
    // are on.
    EXPECT_FALSE(frame->CommandAction(id::kDeleteGroup)->isEnabled());
    EXPECT_TRUE(frame->CommandAction(id::kExit)->isEnabled());
    EXPECT_TRUE(frame->CommandAction(id::kAbout)->isEnabled());
    SelectGroup("work");
    EXPECT_TRUE(frame->CommandAction(id::kDeleteGroup)->isEnabled());
    EXPECT_TRUE(frame->CommandAction(id::kAddUser)->isEnabled());
    // Editing a person needs a selected row, even with a group selected.
    EXPECT_FALSE(frame->CommandAction(id::kEditUser)->isEnabled());
    SelectRow(0);
    EXPECT_TRUE(frame->CommandAction(id::kEditUser)->isEnabled());
    EXPECT_TRUE(frame->CommandAction(id::kEditGroup)->isEnabled());
    EXPECT_TRUE(frame->CommandAction(id::kDeleteUser)->isEnabled());
    EXPECT_TRUE(frame->CommandAction(id::kSearch)->isEnabled());
    EXPECT_TRUE(frame->CommandAction(id::kOptions)->isEnabled());
    EXPECT_TRUE(frame->CommandAction(id::kExport)->isEnabled());
    EXPECT_TRUE(frame->CommandAction(id::kHelp)->isEnabled());
}

TEST_F(MainFrame, StatusTextWithACommaFillsBothPanes)
{
    Open();
    // The text splits at the comma: "12" goes to pane 1, and "done", with its trailing spaces
    // trimmed, goes to pane 0.
    frame->ShowStatusText("12,done  ");
    EXPECT_EQ(frame->StatusPane(1)->text(), "12");
    EXPECT_EQ(frame->StatusPane(0)->text(), "done");
}

TEST_F(MainFrame, SearchFindsAcrossGroupsInBothDirections)
{
    Open();
    SelectGroup("club");
    frame->m_nSearchField = 8;  // address
    frame->m_strSearchText = "Tokyo";
    frame->m_bSearchForward = 1;
    // A forward search for Tokyo in the address field starts in club and moves on to work.
    frame->SearchAcrossGroups();
    EXPECT_EQ(tree().currentItem()->text(0), "work");
    // GetSelectedPosition counts from 1, so 1 is subtracted to get the model row.
    EXPECT_EQ(model().person(list().GetSelectedPosition() - 1)->name(), "Taro");
    EXPECT_TRUE(dialogs.messages.empty());

    // Searching backward from work for Osaka reaches Family.
    frame->m_strSearchText = "Osaka";
    frame->m_bSearchForward = 0;
    frame->SearchAcrossGroups();
    EXPECT_EQ(tree().currentItem()->text(0), "Family");
    EXPECT_EQ(model().person(list().GetSelectedPosition() - 1)->name(), "Hanako");
}

TEST_F(MainFrame, SearchWithoutAMatchReturnsToItsStartInBothDirections)
{
    Open();
    // The same search runs forward (1) and backward (0); each pass selects Family again and resets
    // the messages and answers.
    for (const int forward : {1, 0}) {
        SelectGroup("Family");
        dialogs.messages.clear();
        // The single Ok answers the not-found message, after which the selection must be back in
        // Family.
        dialogs.nextAnswers = {MessageAnswer::Ok};
        frame->m_nSearchField = 1;
        frame->m_strSearchText = "Nobody-at-all";
        frame->m_bSearchForward = forward;
        frame->SearchAcrossGroups();
        EXPECT_EQ(tree().currentItem()->text(0), "Family");
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, "一致するデータはありませんでした");
        EXPECT_EQ(dialogs.messages[0].caption, "検索完了");
        EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Warning);
    }
}

TEST_F(MainFrame, UpwardSearchFromTheFirstRowStopsInTheGroup)
{
    Open();
    SelectRow(0);
    // FindNext returns 0 when nothing is found; searching up from the first row does not go into
    // another group and leaves the selection at position 1, which is row 0.
    EXPECT_EQ(list().FindNext(1, "o", false), 0);
    EXPECT_EQ(list().GetSelectedPosition(), 1);
}

TEST_F(MainFrame, SexIsSearchedByItsCode)
{
    Open();
    // The stored code is searched rather than the text the column shows; FindNext returns 1 and
    // selects Hanako.
    EXPECT_EQ(list().FindNext(5, "2", true), 1);
    EXPECT_EQ(model().person(list().GetSelectedPosition() - 1)->name(), "Hanako");
}

TEST_F(MainFrame, ExitStepsSaveThePeopleAndThePlacement)
{
    Open();
    frame->move(30, 40);
    frame->resize(800, 500);
    // A window at (30, 40) sized 800 by 500 is saved as top 40, left 30, bottom 40+500=540 and
    // right 30+800=830, and the people file is written back unchanged.
    EXPECT_TRUE(frame->RunExitSteps());
    EXPECT_EQ(Read("kavel.dat"), test::kSamplePeople);
    const std::string ini = Read("kavel.ini");
    EXPECT_NE(ini.find("[window]\r\ntop=40\r\nleft=30\r\nbottom=540\r\nright=830\r\ncenter="), std::string::npos) << ini;
    EXPECT_NE(ini.find("low="), std::string::npos);
}

TEST_F(MainFrame, MaximizedWindowKeepsItsPlacementKeys)
{
    Open(std::string(test::kSampleSettings) + "[window]\r\ntop=1\r\nleft=2\r\nbottom=3\r\nright=4\r\n");
    frame->showMaximized();
    EXPECT_TRUE(frame->RunExitSteps());
    // A maximized window leaves the saved keys 1, 2, 3 and 4 as they were and writes no center
    // key.
    EXPECT_NE(Read("kavel.ini").find("[window]\r\ntop=1\r\nleft=2\r\nbottom=3\r\nright=4\r\n"), std::string::npos);
    EXPECT_EQ(Read("kavel.ini").find("center="), std::string::npos);
}

TEST_F(MainFrame, AFailedSaveAtExitKeepsTheWindowAndItsData)
{
    Open();
    ::chmod(Path("kavel.dat").c_str(), 0444);
    // With the data file read-only, the save at close fails; the Ok dismisses the error message.
    dialogs.nextAnswers = {MessageAnswer::Ok};
    QCloseEvent close;
    // The close event is sent directly so the test can read whether the frame accepted it; an
    // ignored event keeps the window open.
    QApplication::sendEvent(frame.get(), &close);
    EXPECT_FALSE(close.isAccepted());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
    EXPECT_NE(dialogs.messages[0].text.indexOf("kavel.dat"), -1);
    // Nothing is lost, either in memory or on disk.
    EXPECT_EQ(doc.People().size(), 6u);
    EXPECT_EQ(model().rowCount(), 6);
    EXPECT_EQ(Read("kavel.dat"), test::kSamplePeople);

    ::chmod(Path("kavel.dat").c_str(), 0644);
    // With write permission back, the same close goes through.
    QCloseEvent again;
    QApplication::sendEvent(frame.get(), &again);
    EXPECT_TRUE(again.isAccepted());
}

TEST_F(MainFrame, RememberedPlacementAndPaneSizes)
{
    Open(std::string(test::kSampleSettings) +
         "[window]\r\nleft=50\r\ntop=60\r\nright=650\r\nbottom=560\r\ncenter=150\r\nlow=250\r\n");
    frame->show();
    // left 50 and right 650 give a width of 600, top 60 and bottom 560 a height of 500, and center
    // 150 becomes the tree's width.
    EXPECT_EQ(frame->pos(), QPoint(50, 60));
    EXPECT_EQ(frame->size(), QSize(600, 500));
    EXPECT_EQ(tree().width(), 150);
}

TEST_F(MainFrame, WithoutTheInformationPane)
{
    // pane=1 builds the frame without the information pane; at exit center is still written, but
    // low is not.
    Open(std::string(test::kSampleSettings) + "[user]\r\npane=1\r\n");
    EXPECT_EQ(frame->GetInfoView(), nullptr);
    SelectRow(0);
    EXPECT_TRUE(frame->RunExitSteps());
    EXPECT_EQ(Read("kavel.ini").find("low="), std::string::npos);
    EXPECT_NE(Read("kavel.ini").find("center="), std::string::npos);
}

TEST_F(MainFrame, TabAndF6MoveBetweenPanes)
{
    Open();
    ShowActive();
    tree().setFocus();
    QTest::keyClick(&tree(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &list());
    QTest::keyClick(&list(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), frame->GetInfoView());
    // F6 in the information pane goes back to the list rather than onward.
    QTest::keyClick(frame->GetInfoView(), Qt::Key_F6);
    EXPECT_EQ(QApplication::focusWidget(), &list());
}

TEST_F(MainFrame, DestroyingTheFrameWhileAPaneHasTheFocus)
{
    // The focus leaves the panes while the frame is being destroyed; a frame
    // still listening to focus changes then runs half destroyed, which the
    // sanitizer build stops.
    Open();
    ShowActive();
    list().setFocus();
    frame.reset();
    EXPECT_EQ(QApplication::focusWidget(), nullptr);
}

TEST_F(MainFrame, AFailingCommandIsReportedAndTheProgramGoesOn)
{
    Open();
    ShowActive();
    ::chmod(Path("kavel.ini").c_str(), 0444);
    // With the settings file read-only, deleting the group cannot be saved; Yes confirms the
    // deletion and Ok dismisses the error, which is the second message.
    SelectGroup("work");
    tree().setFocus();
    dialogs.nextAnswers = {MessageAnswer::Yes, MessageAnswer::Ok};
    QTest::keyClick(&tree(), Qt::Key_Delete);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].icon, MessageIcon::Error);
    EXPECT_NE(dialogs.messages[1].text.indexOf("kavel.ini"), -1);
    EXPECT_NE(dialogs.messages[1].text.indexOf("グループの削除を保存できませんでした。"), -1);
    // The tree and the document both still hold three groups, and the frame stays visible.
    EXPECT_EQ(tree().RootItem()->childCount(), 3);
    EXPECT_EQ(doc.Groups().size(), 3u);
    EXPECT_TRUE(frame->isVisible());
    ::chmod(Path("kavel.ini").c_str(), 0644);
}

TEST_F(MainFrame, DataFoldersAreCreated)
{
    Open();
    // Open creates the data/user folder under the test folder.
    EXPECT_TRUE(std::filesystem::is_directory(Path("data/user")));
}

}  // namespace
}  // namespace kavel

namespace kavel {
namespace {

TEST(AboutBox, ShowsNameVersionIconAndOk)
{
    CAboutDlg about;
    // Children are found by object names that are numbers: the dialog itself, the icon label and
    // the OK button.
    EXPECT_EQ(about.objectName(), "100");
    EXPECT_EQ(about.windowTitle(), "Kavel Version 2.1");
    auto* icon = about.findChild<QLabel*>("128");
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->pixmap().isNull());
    auto* ok = about.findChild<QPushButton*>("1");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "OK");
    ok->click();
    // Clicking OK accepts the dialog without exec, so result() reads Accepted.
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace kavel

namespace kavel {
namespace {

TEST_F(MainFrame, LockPaneDrawingStopsAndResumesPainting)
{
    Open();
    // Locking turns off updates on the frame and both panes; unlocking turns them all back on.
    frame->LockPaneDrawing(true);
    EXPECT_FALSE(frame->updatesEnabled());
    EXPECT_FALSE(tree().updatesEnabled());
    EXPECT_FALSE(list().updatesEnabled());
    frame->LockPaneDrawing(false);
    EXPECT_TRUE(frame->updatesEnabled());
    EXPECT_TRUE(tree().updatesEnabled());
    EXPECT_TRUE(list().updatesEnabled());
}

}  // namespace
}  // namespace kavel

namespace kavel {
namespace {

// The tree's width and the upper row's height as the user sees them.
QSize ShownPaneSizes(const CMainFrame& frame)
{
    // The tree's parent widget is taken as the upper row, so its height is the row above the lower
    // pane.
    QWidget* upperRow = frame.GetTreeView()->parentWidget();
    return {frame.GetTreeView()->width(), upperRow->height()};
}

struct PaneCase {
    const char* name;
    const char* window;  // [window] keys before the first start
    QSize shown;         // tree width and upper row height
};

// googletest calls PrintTo to print a parameter in failure messages; only the case name is
// printed.
void PrintTo(const PaneCase& paneCase, std::ostream* out)
{
    *out << paneCase.name;
}

// Each case starts from its own [window] keys and expects the same sizes at every start.
class PaneSizesAcrossStarts : public test::WindowTest, public ::testing::WithParamInterface<PaneCase> {};

// Each start builds the whole window again, as a new process would, shows
// it, lets it lay out and runs the exit steps.
TEST_P(PaneSizesAcrossStarts, StayExactlyAsSaved)
{
    // Each start reads the ini file that the previous start wrote, so three starts show whether
    // the sizes drift through saving and loading.
    Write("kavel.ini", std::string(test::kSampleSettings) + GetParam().window);
    Write("kavel.dat", test::kSamplePeople);
    for (int start = 1; start <= 3; ++start) {
        CKavelDoc startDoc;
        CMainFrame startFrame(startDoc);
        startFrame.InitialUpdate();
        startFrame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&startFrame));
        EXPECT_EQ(ShownPaneSizes(startFrame), GetParam().shown) << "start " << start;
        ASSERT_TRUE(startFrame.RunExitSteps());
        const std::string ini = Read("kavel.ini");
        // The saved center must equal the tree width and low the upper row height, for example 150
        // and 300 in the Saved case.
        EXPECT_NE(ini.find("center=" + std::to_string(GetParam().shown.width()) + "\r\n"), std::string::npos) << ini;
        EXPECT_NE(ini.find("low=" + std::to_string(GetParam().shown.height()) + "\r\n"), std::string::npos) << ini;
    }
}

// FirstStart has no [window] keys and shows 200 by 200; the name lambda gives each case a readable
// name.
INSTANTIATE_TEST_SUITE_P(
    Starts, PaneSizesAcrossStarts,
    ::testing::Values(PaneCase{"FirstStart", "", QSize(200, 200)},
                      PaneCase{"Saved", "[window]\r\ncenter=150\r\nlow=300\r\n", QSize(150, 300)},
                      PaneCase{"SavedWithPlacement",
                               "[window]\r\nleft=40\r\ntop=30\r\nright=840\r\nbottom=630\r\ncenter=260\r\nlow=120\r\n",
                               QSize(260, 120)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainFrame, ResizingTheWindowKeepsTreeWidthAndUpperHeight)
{
    Open(std::string(test::kSampleSettings) + "[window]\r\ncenter=150\r\nlow=250\r\n");
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    // The 120 by 90 of growth must go to the other panes; QTRY_COMPARE retries while the resize
    // events arrive.
    frame->resize(frame->width() + 120, frame->height() + 90);
    QTRY_COMPARE(ShownPaneSizes(*frame), QSize(150, 250));
}

// A window too small for the saved height squeezes the upper row; the saved
// height stays for the next, larger window.
TEST_F(MainFrame, ASqueezedUpperRowKeepsItsSavedHeight)
{
    Open(std::string(test::kSampleSettings) +
         "[window]\r\nleft=40\r\ntop=30\r\nright=440\r\nbottom=230\r\ncenter=150\r\nlow=300\r\n");
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    // A window 440−40=400 wide and 230−30=200 high cannot hold a 300-pixel upper row, yet low=300
    // is saved at exit.
    EXPECT_LT(ShownPaneSizes(*frame).height(), 300);
    ASSERT_TRUE(frame->RunExitSteps());
    EXPECT_NE(Read("kavel.ini").find("low=300\r\n"), std::string::npos);
}

TEST_F(MainFrame, DraggingTheSplitterSavesTheNewHeight)
{
    Open(std::string(test::kSampleSettings) + "[window]\r\ncenter=150\r\nlow=250\r\n");
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    auto* outer = qobject_cast<QSplitter*>(frame->centralWidget());
    ASSERT_NE(outer, nullptr);
    // Handle 1 of the outer splitter lies between the upper row and the lower pane; dragging it 40
    // pixels down from 250 gives 290.
    QSplitterHandle* handle = outer->handle(1);
    const QPoint grip = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(handle, grip + QPoint(0, 40));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(0, 40));
    QTRY_COMPARE(ShownPaneSizes(*frame).height(), 290);
    ASSERT_TRUE(frame->RunExitSteps());
    EXPECT_NE(Read("kavel.ini").find("low=290\r\n"), std::string::npos);
}

TEST_F(MainFrame, APlacementOffEveryScreenOpensOnTheScreen)
{
    // A placement at 9000, 9000 lies off the screens; the shown window must overlap the available
    // area of its screen.
    Open(std::string(test::kSampleSettings) + "[window]\r\nleft=9000\r\ntop=9000\r\nright=9800\r\nbottom=9600\r\n");
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    EXPECT_TRUE(frame->screen()->availableGeometry().intersects(frame->frameGeometry()));
}

// Without a notification area the tray command is disabled; its Ctrl+Down must
// not reach the pane with the focus.
TEST_F(MainFrame, ADisabledAcceleratorSwallowsItsKey)
{
    Open();
    frame->show();
    QApplication::setActiveWindow(frame.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    ASSERT_FALSE(frame->CommandAction(id::kToTrayKey)->isEnabled());
    SelectRow(0);
    for (QAbstractItemView* pane : std::initializer_list<QAbstractItemView*>{&tree(), &list()}) {
        pane->setFocus();
        // The current index before the key is compared with the one after it; any move means the
        // key reached the pane.
        const QModelIndex before = pane->currentIndex();
        QTest::keyClick(pane, Qt::Key_Down, Qt::ControlModifier);
        EXPECT_EQ(pane->currentIndex(), before) << pane->metaObject()->className();
    }
    // The same key without Ctrl is no command and moves as usual.
    tree().setFocus();
    QTest::keyClick(&tree(), Qt::Key_Down);
    // Down alone moves the tree's current item off its root.
    EXPECT_NE(tree().currentItem(), tree().RootItem());
}

TEST_F(MainFrame, ProgressFillsItsPaneAfterTheLabel)
{
    Open();
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    const QLabel* pane = frame->StatusPane(0);
    // Three cases: no label and no width, no label with a width of 100, and a label with no width.
    for (const auto& [label, maxWidth] : {std::pair{"", 0}, std::pair{"", 100}, std::pair{"読み込み中", 0}}) {
        SCOPED_TRACE(label);
        CStatusProgress progress(*frame);
        ASSERT_TRUE(progress.Create(0, label, maxWidth));
        const auto* bar = pane->findChild<QProgressBar*>();
        ASSERT_NE(bar, nullptr);
        // With a label, the bar starts after the label's text plus one space; without one, at the
        // left of the pane's contents.
        const int start = *label ? pane->contentsRect().left() + pane->fontMetrics().horizontalAdvance(
                                                                   QString::fromUtf8(label) + ' ')
                                 : pane->contentsRect().left();
        EXPECT_EQ(bar->geometry().left(), start);
        // A width of 100 gives a right edge at start+99, since QRect::right is left+width−1; a
        // width of 0 fills to the contents' right.
        EXPECT_EQ(bar->geometry().right(), maxWidth > 0 ? start + maxWidth - 1 : pane->contentsRect().right());
        EXPECT_GT(pane->width(), 300) << "the message pane takes the status bar's room";
    }
    // The bar goes when each pass's CStatusProgress is destroyed.
    EXPECT_EQ(pane->findChild<QProgressBar*>(), nullptr);
}

TEST_F(MainFrame, ProgressClearsThePaneItUsed)
{
    Open();
    for (const int pane : {0, 1}) {
        frame->ShowStatusText("12,done");
        {
            // The inner block ends the progress before the checks, so its destructor has run; it
            // clears only the pane it used, and the other keeps 12 or done.
            CStatusProgress progress(*frame);
            ASSERT_TRUE(progress.Create(pane, "読み込み中", 100));
            EXPECT_EQ(frame->StatusPane(pane)->text(), "読み込み中");
        }
        EXPECT_TRUE(frame->StatusPane(pane)->text().isEmpty()) << pane;
        EXPECT_EQ(frame->StatusPane(1 - pane)->text(), pane == 0 ? "12" : "done") << pane;
    }
}

TEST_F(MainFrame, RightClickOnTheToolbarOffersNoWayToHideIt)
{
    Open();
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    auto* toolBar = frame->findChild<QToolBar*>(QString::number(id::kMainResource));
    ASSERT_NE(toolBar, nullptr);
    // A point near the toolbar's right end, halfway down.
    const QPoint emptyEnd(toolBar->width() - 5, toolBar->height() / 2);
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, emptyEnd, toolBar->mapToGlobal(emptyEnd));
    QApplication::sendEvent(toolBar, &rightClick);
    QWidget* popup = QApplication::activePopupWidget();
    EXPECT_EQ(popup, nullptr);
    // A popup that did open is closed so it does not stay over the tests that follow.
    if (popup != nullptr)
        popup->close();
    EXPECT_TRUE(toolBar->isVisible());
}

TEST_F(MainFrame, LongGroupNamesHaveTheWholeNameAsTooltip)
{
    const std::string longName = "A very long group name that the narrow tree cannot show whole";
    // The sample settings end in [tree], so the group joins them.
    Open(std::string(test::kSampleSettings) + "code4=gl\r\nname4=" + longName + "\r\n");
    SelectGroup(longName);
    // The tooltip carries the full name, whatever the width of the tree.
    EXPECT_EQ(tree().currentItem()->toolTip(0), QString::fromStdString(longName));
}

TEST(Application, SetsNoDisplayNameForQtToAppendToTitles)
{
    SetUpApplication(*qApp);
    EXPECT_EQ(QCoreApplication::applicationName(), "Kavel");
    // The display name follows the application name only while none is set.
    QCoreApplication::setApplicationName("probe");
    // probe showing here means SetUpApplication set no display name, since Qt would otherwise add
    // it to the window titles.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "probe");
}

}  // namespace
}  // namespace kavel
