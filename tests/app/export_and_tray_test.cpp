/*
 * Drives the main window's export command, its putting-away into the notification area, and the
 * help and web commands through the WindowTest fixture. Each test queues dialog replies in
 * dialogs.nextPaths and dialogs.nextAnswers before triggering an action, because the action
 * consumes them as it runs. It then checks the files in the test folder, the recorded messages and
 * shell.opened. trayArea.available decides whether the frame sees a notification area, and the
 * help-page lookup is tested on its own folder layout.
 */
#include "window_fixture.h"

#include "app/help_and_web.h"
#include "platform/program_folder.h"
#include "storage/shell_ops.h"
#include "support/file_size_limit.h"
#include "window_rules/resource_ids.h"

#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>

namespace kavel {
namespace {

using test::Sjis;

class ExportAndTray : public test::WindowTest {
protected:
    // The sample with a fourth group that nobody belongs to.
    void OpenWithEmptyGroup()
    {
        // The added lines end in CRLF like the rest of the sample settings, so the file still
        // parses as one [tree] list.
        Open(std::string(test::kSampleSettings) + "code4=ge\r\nname4=empty\r\nurl4=\r\nmemo4=\r\n");
    }

    // The list's texts joined as CSV lines; none of the sample's texts needs
    // quoting.
    std::string ShownAsCsv() const
    {
        // The expected CSV is built from the model's cells in their current row order, so it
        // follows any sorting done beforehand. Cells are joined by commas without quoting, and
        // every line ends in CRLF.
        std::string csv;
        const auto addLine = [&](const std::vector<std::string>& cells) {
            for (std::size_t i = 0; i < cells.size(); ++i)
                csv += (i > 0 ? "," : "") + cells[i];
            csv += "\r\n";
        };
        addLine(Headers());
        for (int row = 0; row < model().rowCount(); ++row) {
            std::vector<std::string> cells;
            for (int column = 0; column < model().columnCount(); ++column)
                cells.push_back(model().CellText(row, column));
            addLine(cells);
        }
        return csv;
    }

    // findChild returns the first tray icon under the frame and the result is dereferenced at
    // once, so each test that calls this needs a frame that has created one.
    QSystemTrayIcon& TrayIcon() const { return *frame->findChild<QSystemTrayIcon*>(); }
};

TEST_F(ExportAndTray, CtrlSExportsAnEmptyListWhileTheMenuItemIsGreyed)
{
    OpenWithEmptyGroup();
    ShowActive();
    SelectGroup("empty");
    ASSERT_EQ(model().rowCount(), 0);
    EXPECT_FALSE(frame->CommandAction(id::kExport)->isEnabled());
    // The upper-case ".CSV" still selects the CSV format, which the comparison with ShownAsCsv
    // shows.
    const QString target = QString::fromStdString(Path("out.CSV"));
    dialogs.nextPaths = {target};
    // No to the question about opening the file leaves shell.opened empty.
    dialogs.nextAnswers = {MessageAnswer::No};
    QTest::keyClick(&list(), Qt::Key_S, Qt::ControlModifier);

    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    const FileDialogRequest& request = dialogs.fileRequests[0];
    EXPECT_EQ(request.caption, "表示データを出力");
    EXPECT_EQ(request.fileName, "*.htm");
    EXPECT_EQ(request.defaultSuffix, "htm");
    EXPECT_EQ(request.folder, QString::fromStdString(Path("data")));
    EXPECT_EQ(request.filter, "Webページ(*.htm,*.html) (*.htm *.html);;CSV形式(*.csv) (*.csv);;"
                              "vCard 3.0（スマートフォン向け） (*.vcf);;vCard 4.0 (*.vcf)");
    EXPECT_EQ(Read("out.CSV"), ShownAsCsv());
    // The only CRLF being the final two bytes means the file holds the header line and nothing
    // else for the empty group.
    EXPECT_EQ(Read("out.CSV").find("\r\n"), Read("out.CSV").size() - 2);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "正常に保存が終了しました。出力したファイルを開きますか？\nファイル:" + target);
    EXPECT_EQ(dialogs.messages[0].caption, "表示データを出力");
    EXPECT_EQ(dialogs.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Question);
    EXPECT_TRUE(shell.opened.empty());
    // The full bar stays in view a moment without holding up the window, and
    // then the status bar is back to its texts.
    const QProgressBar* bar = frame->statusBar()->findChild<QProgressBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->value(), 100);
    // qWaitFor keeps the event loop running until the bar is removed, so the removal happens later
    // and not during the export call.
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->statusBar()->findChild<QProgressBar*>() == nullptr; }));
}

TEST_F(ExportAndTray, TheMenuExportsTheRowsInTheirShownOrderAndYesOpensTheFile)
{
    Open();
    // The expected CSV is taken after both header clicks, so it holds the rows in the order shown
    // then.
    ClickHeader(0);
    ClickHeader(0);
    const std::string csv = ShownAsCsv();
    const QString target = QString::fromStdString(Path("sorted.csv"));
    dialogs.nextPaths = {target};
    dialogs.nextAnswers = {MessageAnswer::Yes};
    frame->CommandAction(id::kExport)->trigger();
    EXPECT_EQ(Read("sorted.csv"), csv);
    // Yes hands the written file's own path to the shell.
    EXPECT_EQ(shell.opened, std::vector<std::string>{Path("sorted.csv")});
}

TEST_F(ExportAndTray, AnyOtherExtensionGivesAPage)
{
    Open();
    dialogs.nextPaths = {QString::fromStdString(Path("list.txt"))};
    dialogs.nextAnswers = {MessageAnswer::No};
    frame->CommandAction(id::kExport)->trigger();
    const std::string page = Read("list.txt");
    // The ".txt" extension matches neither CSV nor vCard, so the file is written as an HTML page.
    EXPECT_TRUE(page.starts_with("<META HTTP-EQUIV")) << page.substr(0, 40);
    EXPECT_TRUE(page.ends_with("</BODY>\r\n</HTML>"));
    EXPECT_NE(page.find("    <TD>" + model().CellText(0, 0) + "</TD>\r\n"), std::string::npos);
}

TEST_F(ExportAndTray, CancelWritesNothing)
{
    Open();
    const std::vector<std::string> before = test::NamesIn(folder.path());
    // An empty path is what the dialog returns on cancel. The folder listing before and after
    // shows that not even a temporary file was made.
    dialogs.nextPaths = {QString()};
    frame->CommandAction(id::kExport)->trigger();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(test::NamesIn(folder.path()), before);
}

TEST_F(ExportAndTray, AReadOnlyTargetIsReportedWithoutTheQuestion)
{
    Open();
    Write("kept.htm", "kept");
    ::chmod(Path("kept.htm").c_str(), 0444);
    dialogs.nextPaths = {QString::fromStdString(Path("kept.htm"))};
    dialogs.nextAnswers = {MessageAnswer::Ok};
    frame->CommandAction(id::kExport)->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
    EXPECT_NE(dialogs.messages[0].text.indexOf("kept.htm"), -1);
    EXPECT_EQ(Read("kept.htm"), "kept");
    EXPECT_TRUE(shell.opened.empty());
}

TEST_F(ExportAndTray, AFullDiskIsReportedAndKeepsTheOldFile)
{
    Open();
    Write("full.htm", "old page");
    dialogs.nextPaths = {QString::fromStdString(Path("full.htm"))};
    dialogs.nextAnswers = {MessageAnswer::Ok};
    {
        // The limit holds only inside the braces, so the checks below run with normal writing
        // again.
        const test::ScopedFileSizeLimit fullDisk(200);
        frame->CommandAction(id::kExport)->trigger();
    }
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
    EXPECT_NE(dialogs.messages[0].text.indexOf("full.htm"), -1);
    EXPECT_EQ(Read("full.htm"), "old page");
    // No temporary file is left beside it.
    const std::vector<std::string> names = test::NamesIn(folder.path());
    // Exactly one name containing "full.htm" means the old file alone remains.
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string& name) { return name.find("full.htm") != std::string::npos; }),
              1);
    EXPECT_EQ(frame->statusBar()->findChild<QProgressBar*>(), nullptr);
}

TEST_F(ExportAndTray, WithoutANotificationAreaTheWindowCannotBePutAway)
{
    Open();
    ShowActive();
    // With trayArea.available left false, the menu item is disabled and the key command
    // id::kToTrayKey leaves the window shown.
    EXPECT_FALSE(frame->CommandAction(id::kToTray)->isEnabled());
    frame->OnCommand(id::kToTrayKey);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(TrayIcon().isVisible());
}

TEST_F(ExportAndTray, CtrlDownPutsTheWindowAwayAndALeftPressBringsItBack)
{
    trayArea.available = true;
    Open();
    ShowActive();
    EXPECT_TRUE(frame->CommandAction(id::kToTray)->isEnabled());
    QTest::keyClick(&tree(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(TrayIcon().isVisible());
    EXPECT_EQ(TrayIcon().toolTip(), "カヴェル");

    // A Context activation (right press) leaves the window hidden, while a Trigger (left press)
    // shows it and hides the icon.
    emit TrayIcon().activated(QSystemTrayIcon::Context);
    EXPECT_FALSE(frame->isVisible());
    emit TrayIcon().activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(TrayIcon().isVisible());
}

TEST_F(ExportAndTray, TheWindowComesBackWhenTheNotificationAreaGoes)
{
    trayArea.available = true;
    Open();
    frame->show();
    frame->CommandAction(id::kToTray)->trigger();
    ASSERT_FALSE(frame->isVisible());
    auto* watch = frame->findChild<QTimer*>("trayAreaWatch");
    ASSERT_NE(watch, nullptr);
    // A 1 ms interval lets the watch run many times within the 20 ms wait, and the window stays
    // hidden while the area is there.
    watch->setInterval(1);
    QTest::qWait(20);
    EXPECT_FALSE(frame->isVisible());
    trayArea.available = false;
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->isVisible(); }));
    EXPECT_FALSE(TrayIcon().isVisible());
    // A rule that still believes in the area does not hide the window.
    frame->PutAwayInTray();
    EXPECT_TRUE(frame->isVisible());
}

TEST_F(ExportAndTray, ExitFromTheTrayMenuSavesAndLeavesNoIcon)
{
    trayArea.available = true;
    Open();
    frame->move(30, 40);
    // These give the expected [window] values: top 40, left 30, bottom 40 + 500 = 540, right 30 +
    // 800 = 830.
    frame->resize(800, 500);
    frame->show();
    frame->CommandAction(id::kToTray)->trigger();
    ASSERT_TRUE(TrayIcon().isVisible());

    QMenu* menu = TrayIcon().contextMenu();
    ASSERT_NE(menu, nullptr);
    QStringList items;
    for (QAction* action : menu->actions())
        items << action->text();
    // The empty text is the separator, and the exit item is last, which the trigger below relies
    // on.
    EXPECT_EQ(items, QStringList({"画面を表示...", "トピック検索(&H)...", "", "カヴェルを終了"}));

    // Removing the data file beforehand makes its return with the sample people proof that exit
    // saved it.
    std::filesystem::remove(Path("kavel.dat"));
    menu->actions().last()->trigger();
    EXPECT_EQ(Read("kavel.dat"), test::kSamplePeople);
    EXPECT_NE(Read("kavel.ini").find("[window]\r\ntop=40\r\nleft=30\r\nbottom=540\r\nright=830\r\n"),
              std::string::npos);
    EXPECT_FALSE(TrayIcon().isVisible());
}

TEST_F(ExportAndTray, AFailedExitSaveBringsThePutAwayWindowBack)
{
    trayArea.available = true;
    Open();
    frame->show();
    frame->CommandAction(id::kToTray)->trigger();
    ::chmod(Path("kavel.dat").c_str(), 0444);
    dialogs.nextAnswers = {MessageAnswer::Ok};
    TrayIcon().contextMenu()->actions().last()->trigger();
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_FALSE(TrayIcon().isVisible());
    ::chmod(Path("kavel.dat").c_str(), 0644);
}

TEST_F(ExportAndTray, HelpHomePageAndContactGoToTheShell)
{
    Open();
    ShowActive();
    // The page comes with the program, not with the data.
    Write("kavel.html", "<html></html>");
    const std::string installedPage = ExecutableFolderPath() / "kavel.html";
    QTest::keyClick(&list(), Qt::Key_F1);
    EXPECT_EQ(shell.opened, std::vector<std::string>{installedPage});

    // The first answer, No, declines the home page, so shell.opened stays at one entry. The second
    // trigger then uses Yes.
    dialogs.nextAnswers = {MessageAnswer::No, MessageAnswer::Yes};
    frame->CommandAction(id::kHomePage)->trigger();
    EXPECT_EQ(shell.opened.size(), 1u);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "インターネットに接続されていることを確認して下さい。\nよろしいですか？");
    EXPECT_EQ(dialogs.messages[0].caption, "最新情報");
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Question);
    EXPECT_EQ(dialogs.messages[0].defaultButton, MessageAnswer::No);
    frame->CommandAction(id::kHomePage)->trigger();
    frame->CommandAction(id::kContact)->trigger();
    EXPECT_EQ(shell.opened,
              (std::vector<std::string>{installedPage, kHomePageUrl,
                                        MailtoUrl("support@kavel.example.org", Sjis("カヴェル サポート"))}));
}

TEST_F(ExportAndTray, APackagedProgramFindsItsHelpPageUnderShare)
{
    std::filesystem::create_directories(Path("bin"));
    std::filesystem::create_directories(Path("share/doc/kavel"));
    const std::filesystem::path bin = Path("bin");
    // The page beside the program wins; only when bin has none does share/doc/kavel count, and
    // then the install counts as a package install.
    EXPECT_EQ(HelpPagePath(bin), Path("bin/kavel.html"));
    EXPECT_FALSE(IsPackageInstall(bin));
    Write("share/doc/kavel/kavel.html", "<html></html>");
    EXPECT_EQ(HelpPagePath(bin), Path("share/doc/kavel/kavel.html"));
    EXPECT_TRUE(IsPackageInstall(bin));
    Write("bin/kavel.html", "<html></html>");
    EXPECT_EQ(HelpPagePath(bin), Path("bin/kavel.html"));
    EXPECT_FALSE(IsPackageInstall(bin));
}

}  // namespace
}  // namespace kavel
