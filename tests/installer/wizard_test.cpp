// The install wizard's pages, a whole installation through them, and the
// program's start-up in each mode.

#include "setup_fixture.h"

#include "installer/control_ids.h"
#include "installer/install_steps.h"
#include "installer/install_wizard.h"
#include "installer/messages.h"
#include "installer/registry_store.h"
#include "installer/removal.h"
#include "installer/settings.h"
#include "installer/setup_main.h"
#include "installer/uninstall_dialog.h"
#include "platform/cp932.h"
#include "platform/single_instance.h"
#include "support/file_size_limit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>

namespace kavel::setup::test {
namespace {

namespace fs = std::filesystem;
using ::kavel::test::ScopedFileSizeLimit;

// Milliseconds qWaitFor waits for a copy, a removal or a window to finish before the test fails.
constexpr int kPatienceMs = 10'000;

// Calls back at every message box, so a test can act in the middle of the
// copy sequence.
class InterruptingDialogs : public ScriptedDialogs {
public:
    // onMessage runs before the scripted answer is taken, so the test acts while the message box
    // is still up.
    MessageAnswer Message(QWidget* parent, const MessageBoxRequest& request) override
    {
        if (onMessage)
            onMessage();
        return ScriptedDialogs::Message(parent, request);
    }

    std::function<void()> onMessage;
};

class WizardTest : public SetupTest {
protected:
    // The wizard takes its texts from the settings when it is made, so the
    // source folder is ready before.
    SetupState PreparedState()
    {
        // Entry 4 copies data\readme.txt to docs\readme.txt; each [Group] line gives a menu
        // entry's name, its program and an optional argument, such as /r.
        WriteSettings("[Install]\r\nTitle=カヴェル\r\nFolder=Kavel\r\nOpen=kavel.html\r\n"
                      "1=kavel\r\n2=kavel.html\r\n3=kavel.png\r\n4=data\\readme.txt,docs\\readme.txt\r\n"
                      "[Group]\r\n1=カヴェル,kavel\r\n2=カヴェルの削除,setup.run,/r\r\n");
        WriteSource("setup.run", ReadBytes(StandInProgram()), 0755);
        WriteSource("kavel", ReadBytes(StandInProgram()), 0755);
        WriteSource("kavel.html", "<html></html>");
        WriteSource("kavel.png", "png");
        // Read-only in the source; the whole-installation test expects 0644 at the destination.
        WriteSource("data/readme.txt", "read me", 0444);
        return LoadedState();
    }

    template <typename Widget>
    Widget* Control(int number) const
    {
        // A missing control fails the test and prints its number; the null pointer is still
        // returned to the caller.
        auto* widget = id::Find<Widget>(&wizard, number);
        EXPECT_NE(widget, nullptr) << number;
        return widget;
    }

    // Each page carries its number as its object name, for example "111" for the welcome page.
    QString PageNumber() const { return wizard.currentPage()->objectName(); }

    bool PageHasText(const QString& text) const
    {
        // Only visible labels count, so a hidden label with the same text does not match.
        for (const QLabel* label : wizard.currentPage()->findChildren<QLabel*>())
            if (label->text() == text && label->isVisible())
                return true;
        return false;
    }

    void ExpectOnlyForwardAndCancel() const
    {
        EXPECT_FALSE(wizard.button(QWizard::BackButton)->isVisible());
        EXPECT_TRUE(wizard.button(QWizard::NextButton)->isEnabled());
        EXPECT_TRUE(wizard.button(QWizard::CancelButton)->isVisible());
        EXPECT_TRUE(wizard.button(QWizard::CancelButton)->isEnabled());
    }

    QStringList GroupBoxTitle() const
    {
        QStringList titles;
        for (const QGroupBox* box : wizard.currentPage()->findChildren<QGroupBox*>())
            titles.append(box->title());
        return titles;
    }

    // Runs the pages up to the end of the copy.
    void InstallInto(const QString& folder, bool desktopToo)
    {
        wizard.next();
        Control<QLineEdit>(id::kFolderEdit)->setText(folder);
        wizard.next();
        Control<QCheckBox>(id::kDesktopCheck)->setChecked(desktopToo);
        wizard.next();
        // The copy runs after the page appears, so the wait polls until the page reports complete;
        // an ASSERT here leaves only this helper, not the test.
        ASSERT_TRUE(QTest::qWaitFor([this] { return wizard.currentPage()->isComplete(); }, kPatienceMs));
    }

    // Members are built in declaration order, so g is filled from the prepared source folder
    // before wizard is made from it.
    SetupState g = PreparedState();
    InstallWizard wizard{g};
};

TEST_F(WizardTest, FourPagesWithTheirTextsAndNoWayBack)
{
    wizard.show();
    // The title is the Title setting followed by "のインストール".
    EXPECT_EQ(wizard.windowTitle(), "カヴェルのインストール");
    const QRect screen = wizard.screen()->geometry();
    // The wizard must be centred on its screen, measured by its frame.
    EXPECT_EQ(wizard.pos(), QPoint((screen.width() - wizard.frameGeometry().width()) / 2,
                                   (screen.height() - wizard.frameGeometry().height()) / 2));

    // The pages come in the order 111, 100, 107, 103.
    EXPECT_EQ(PageNumber(), "111");
    EXPECT_EQ(GroupBoxTitle(), QStringList{"ようこそ"});
    auto* welcome = Control<QPlainTextEdit>(id::kWelcomeText);
    EXPECT_TRUE(welcome->isReadOnly());
    EXPECT_EQ(welcome->toPlainText(), "カヴェルをご利用いただきましてありがとうございます。\n"
                                      "カヴェルはフリーウェアです。\n"
                                      "ご利用に際しての保証は致しかねますのでご自身の責任でご利用ください。");
    ExpectOnlyForwardAndCancel();

    wizard.next();
    EXPECT_EQ(PageNumber(), "100");
    EXPECT_EQ(GroupBoxTitle(), QStringList{"インストールフォルダの選択"});
    EXPECT_EQ(Control<QLabel>(id::kFolderPrompt)->text(), "カヴェルのインストール先を指定してください");
    // The default folder is home + "/.local/opt/" + the Folder setting + "/".
    EXPECT_EQ(Control<QLineEdit>(id::kFolderEdit)->text(), PathToQString(home) + "/.local/opt/Kavel/");
    EXPECT_EQ(Control<QPushButton>(id::kBrowse)->text(), "参照(&B)...");
    ExpectOnlyForwardAndCancel();

    wizard.next();
    EXPECT_EQ(PageNumber(), "107");
    EXPECT_EQ(GroupBoxTitle(), QStringList{"ショートカットの作成"});
    EXPECT_TRUE(Control<QCheckBox>(id::kStartMenuCheck)->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(id::kDesktopCheck)->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(id::kDesktopCheck)->isEnabled());
    ExpectOnlyForwardAndCancel();

    wizard.next();
    EXPECT_EQ(PageNumber(), "103");
    EXPECT_EQ(GroupBoxTitle(), QStringList{"ファイルのコピー"});
    EXPECT_EQ(Control<QLabel>(id::kCopyStatus)->text(), "ファイルをコピーしています...");
    EXPECT_FALSE(wizard.button(QWizard::FinishButton)->isEnabled());
    EXPECT_FALSE(wizard.button(QWizard::BackButton)->isVisible());
    EXPECT_TRUE(wizard.button(QWizard::CancelButton)->isEnabled());
}

TEST_F(WizardTest, FolderPickerStartsAtHomeAndARefusedFolderKeepsThePage)
{
    wizard.show();
    wizard.next();
    // The first browse returns a folder; the second returns an empty path, as a cancelled picker
    // does.
    dialogs.nextPaths = {PathToQString(home) + "/Apps", ""};
    Control<QPushButton>(id::kBrowse)->click();
    // A picked folder gets a trailing "/" appended.
    EXPECT_EQ(Control<QLineEdit>(id::kFolderEdit)->text(), PathToQString(home) + "/Apps/");
    EXPECT_EQ(dialogs.lastFolderStart, PathToQString(home));
    EXPECT_EQ(dialogs.folderCaptions, std::vector<QString>{"参照"});
    Control<QPushButton>(id::kBrowse)->click();
    // The empty answer leaves the earlier choice in place.
    EXPECT_EQ(Control<QLineEdit>(id::kFolderEdit)->text(), PathToQString(home) + "/Apps/");

    Control<QLineEdit>(id::kFolderEdit)->setText("/");
    dialogs.nextAnswers = {MessageAnswer::Ok};
    // The root folder is refused with one message, and the wizard stays on page 100.
    wizard.next();
    EXPECT_EQ(PageNumber(), "100");
    EXPECT_EQ(MessageTexts(), std::vector<QString>{"ルートディレクトリにはインストールできません。"});
}

TEST_F(WizardTest, AWholeInstallationThroughEveryPage)
{
    wizard.show();
    const std::string install = home + "/My Apps/Kavel/";
    InstallInto(PathToQString(home) + "/My Apps/Kavel", true);

    auto* progress = Control<QProgressBar>(id::kCopyProgress);
    EXPECT_EQ(progress->minimum(), 0);
    // Seven steps: the folder, setup.run, setup.INF and the four [Install] entries.
    EXPECT_EQ(progress->maximum(), 7);
    EXPECT_FALSE(progress->isVisible());
    EXPECT_EQ(Control<QLabel>(id::kCopyStatus)->text(), "インストールが完了しました。「完了」を押すと起動します。");
    EXPECT_TRUE(wizard.button(QWizard::FinishButton)->isEnabled());
    EXPECT_TRUE(dialogs.messages.empty());

    EXPECT_EQ(Listing(install), (std::vector<std::string>{"docs", "kavel", "kavel.html", "kavel.png", "setup.INF", "setup.run"}));
    EXPECT_EQ(ReadBytes(install + "docs/readme.txt"), "read me");
    // The 0444 source file arrives as 0644.
    EXPECT_EQ(ModeOf(install + "docs/readme.txt"), 0644u);
    EXPECT_EQ(ModeOf(install + "kavel"), 0755u);
    EXPECT_EQ(ReadBytes(install + "setup.run"), ReadBytes(StandInProgram()));
    EXPECT_EQ(ReadBytes(install + "setup.INF"), ReadBytes(source + "setup.INF"));

    const std::string menu = dataHome + "/applications/カヴェル/";
    EXPECT_EQ(Listing(menu), (std::vector<std::string>{"カヴェル.desktop", "カヴェルの削除.desktop"}));
    const std::string kavelEntry =
        EntryText("カヴェル", "\"" + install + "kavel\"", install, "Icon=" + install + "kavel.png\n" + kProgramCategories);
    EXPECT_EQ(ReadBytes(menu + "カヴェル.desktop"), kavelEntry);
    EXPECT_EQ(ReadBytes(menu + "カヴェルの削除.desktop"),
              EntryText("カヴェルの削除", "\"" + install + "setup.run\" /r", install, kRemovalCategories));
    EXPECT_EQ(ReadBytes(desktop + "/カヴェル.desktop"), kavelEntry);
    EXPECT_EQ(Listing(configHome + "/autostart"), std::vector<std::string>{});
    // Only the DisplayName line is stored as CP932; each CreatedFolder path ends in "/".
    EXPECT_EQ(ReadBytes(RegistryFilePath()),
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kavel]\r\n"
                  + cp932::Literal("DisplayName=カヴェル\r\n") + "UninstallString=\"" + install + "setup.run\" /r\r\n"
                  + "CreatedFolder1=" + configHome + "/kavel-setup/\r\nCreatedFolder2=" + dataHome + "/applications/\r\n"
                  + "CreatedFolder3=" + menu + "\r\nCreatedFolder4=" + desktop + "/\r\nCreatedFolder5=" + home
                  + "/My Apps/\r\n");

    EXPECT_TRUE(PageHasText("アンインストールはアプリケーションメニューの「カヴェルの削除」か、「" + PathToQString(install)
                            + "setup.run /r」から行うことができます。"));

    // Only Finish ends the wizard now.
    EXPECT_FALSE(wizard.button(QWizard::CancelButton)->isEnabled());
    // Escape does nothing once the copy has ended; the Finish click then starts kavel in the
    // install folder and opens the Open setting's file.
    QTest::keyClick(&wizard, Qt::Key_Escape);
    EXPECT_TRUE(wizard.isVisible());
    EXPECT_TRUE(launcher.starts.empty());
    QTest::mouseClick(wizard.button(QWizard::FinishButton), Qt::LeftButton);
    EXPECT_EQ(launcher.starts, (std::vector<StartRecord>{{install + "kavel", {}, install}}));
    EXPECT_EQ(shell.opened, std::vector<std::string>{install + "kavel.html"});
    EXPECT_FALSE(wizard.isVisible());
}

TEST_F(WizardTest, CancelDuringTheCopyKeepsWhatWasCopiedAndMakesNothingElse)
{
    // Removing kavel.html makes that copy step fail and show a message, inside which onMessage
    // rejects the wizard.
    fs::remove(source + "kavel.html");
    InterruptingDialogs interrupting;
    interrupting.onMessage = [this] { wizard.reject(); };
    interrupting.nextAnswers = {MessageAnswer::Ok};
    wizard.show();
    wizard.next();
    Control<QLineEdit>(id::kFolderEdit)->setText(PathToQString(home) + "/Kavel");
    wizard.next();
    wizard.next();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !wizard.isVisible(); }, kPatienceMs));
    // Posted events are flushed so the work left after the cancel finishes before the checks.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();

    // Steps: folder, setup.run, setup.INF, kavel, then kavel.html is missing.
    EXPECT_EQ(g.g_nCopyStep, 5);
    EXPECT_EQ(interrupting.messages.size(), 1u);
    // kavel.png and docs are missing because the copy stopped at kavel.html.
    EXPECT_EQ(Listing(home + "/Kavel"), (std::vector<std::string>{"kavel", "setup.INF", "setup.run"}));
    EXPECT_FALSE(fs::exists(RegistryFilePath()));
    EXPECT_FALSE(fs::exists(dataHome + "/applications"));
    EXPECT_TRUE(launcher.starts.empty());
}

TEST_F(WizardTest, AFullDiskIsNotReportedAsAFinishedInstallation)
{
    // A 1 MiB kavel cannot be written under the 512 KiB limit set below, so only that copy fails.
    WriteSource("kavel", std::string(1 << 20, 'k'), 0755);
    const std::string install = home + "/Kavel/";
    dialogs.nextAnswers = {MessageAnswer::Ok};
    wizard.show();
    {
        ScopedFileSizeLimit full(512 * 1024);
        InstallInto(PathToQString(home) + "/Kavel", true);
    }

    EXPECT_EQ(MessageTexts(), std::vector<QString>{"kavel のコピーに失敗しました。"});
    EXPECT_EQ(Control<QLabel>(id::kCopyStatus)->text(),
              "インストールに失敗しました。コピーできたファイルは " + PathToQString(install)
                  + " に残してあります。アプリケーションメニューなどへの登録は行っていません。");
    EXPECT_FALSE(PageHasText("アンインストールはアプリケーションメニューの「カヴェルの削除」か、「" + PathToQString(install)
                             + "setup.run /r」から行うことができます。"));
    // Files after kavel were still copied, so the copy goes on past a failed file.
    EXPECT_EQ(Listing(install), (std::vector<std::string>{"docs", "kavel.html", "kavel.png", "setup.INF", "setup.run"}));
    EXPECT_FALSE(fs::exists(dataHome + "/applications"));
    // The desktop folder is not even created once the copy has failed.
    EXPECT_FALSE(fs::exists(desktop));
    EXPECT_FALSE(fs::exists(RegistryFilePath()));

    EXPECT_FALSE(wizard.button(QWizard::CancelButton)->isEnabled());
    QTest::mouseClick(wizard.button(QWizard::FinishButton), Qt::LeftButton);
    EXPECT_FALSE(wizard.isVisible());
    EXPECT_TRUE(launcher.starts.empty());
    EXPECT_TRUE(shell.opened.empty());
}

// Cancel on any page before the copy leaves no folder the run made.
TEST_F(WizardTest, CancelOnEveryPageLeavesNoFolderBehind)
{
    // Pages 0 to 3 are each tried on a fresh state and wizard.
    for (int page = 0; page < 4; ++page) {
        SetupState state = PreparedState();
        InstallWizard each(state);
        each.show();
        for (int i = 0; i < page; ++i) {
            // The folder is set while on the folder page, before leaving it.
            if (i == 1)
                id::Find<QLineEdit>(&each, id::kFolderEdit)->setText(PathToQString(home) + "/a/b/Kavel");
            QTest::mouseClick(each.button(QWizard::NextButton), Qt::LeftButton);
        }
        EXPECT_EQ(each.currentId(), page);
        if (page == 3) {
            // Reaching the copy page has already created home/a/b, yet the cancel must remove it
            // again.
            EXPECT_TRUE(fs::is_directory(home + "/a/b"));
        }
        QTest::mouseClick(each.button(QWizard::CancelButton), Qt::LeftButton);
        EXPECT_FALSE(each.isVisible());
        // The folders are left empty, with no trace of the run.
        EXPECT_EQ(Listing(home), std::vector<std::string>{}) << page;
        EXPECT_EQ(Listing(dataHome), std::vector<std::string>{}) << page;
        EXPECT_EQ(Listing(configHome), std::vector<std::string>{}) << page;
    }
    EXPECT_TRUE(launcher.starts.empty());
    EXPECT_TRUE(dialogs.messages.empty());
}

class UninstallTest : public SetupTest {
protected:
    // Installs with the default folder by running CopyStep until the step count is reached,
    // without a wizard.
    UninstallTest()
    {
        WriteSettings("[Install]\r\nTitle=カヴェル\r\nFolder=Kavel\r\n1=kavel\r\n");
        WriteSource("setup.run", "setup", 0755);
        WriteSource("kavel", "kavel", 0755);
        SetupState installing = LoadedState();
        while (installing.g_nCopyStep < CopyStepCount(installing))
            CopyStep(installing);
        install = installing.g_szInstallDir;
        // Messages from that install are cleared, so each test starts with none.
        dialogs.messages.clear();
    }

    std::string install;
};

TEST_F(UninstallTest, DialogRemovesAMomentAfterItAppearsAndThenOffersToClose)
{
    SetupState g;
    SetSourcePath(g, install + "setup.run");
    ASSERT_TRUE(LoadSettings(g));
    // The removal runs from inside the install folder, so its source folder is the install folder.
    g.g_szInstallDir = g.g_szSourceDir;
    UninstallDialog dialog(g);
    dialog.show();
    EXPECT_EQ(dialog.objectName(), "101");
    EXPECT_EQ(dialog.windowTitle(), "カヴェルの削除");
    auto* status = id::Find<QLabel>(&dialog, id::kRemovalStatus);
    auto* close = id::Find<QPushButton>(&dialog, id::kClose);
    ASSERT_TRUE(status && close);
    EXPECT_EQ(status->text(), "削除しています...");
    EXPECT_EQ(close->text(), "終了");
    EXPECT_FALSE(close->isEnabled());
    EXPECT_TRUE(close->isDefault());

    // The removal runs only after the dialog appears; Close becomes enabled when it has ended.
    ASSERT_TRUE(QTest::qWaitFor([close] { return close->isEnabled(); }, kPatienceMs));
    EXPECT_EQ(status->text(), "カヴェルは正常に削除されました。");
    EXPECT_FALSE(fs::exists(install));
    close->click();
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(UninstallTest, ModeRAsksAndModeXRemovesAndDeletesItsRunningCopy)
{
    // "/r" and "R" both ask first; a Cancel answer returns 0 and starts nothing.
    const std::vector<std::string> askSwitches[] = {{"/r"}, {"R"}};
    for (const auto& arguments : askSwitches) {
        dialogs.messages.clear();
        dialogs.nextAnswers = {MessageAnswer::Cancel};
        EXPECT_EQ(RunSetup(install + "setup.run", arguments), 0);
        EXPECT_EQ(MessageTexts(), std::vector<QString>{"カヴェルを削除します。"});
    }
    EXPECT_TRUE(launcher.starts.empty());

    const std::string copy = dataHome + "/kavel-setup/system/setup.run";
    fs::create_directories(dataHome + "/kavel-setup/system");
    WriteBytes(copy, "running copy");
    QTimer closer;
    // RunSetup blocks inside the modal removal dialog, so this timer clicks Close once it is
    // enabled.
    closer.callOnTimeout([] {
        auto* dialog = QApplication::activeModalWidget();
        auto* close = dialog ? id::Find<QPushButton>(dialog, id::kClose) : nullptr;
        if (close != nullptr && close->isEnabled())
            close->click();
    });
    closer.start(10);
    // Mode x takes the path of the installed setup.run as its second argument.
    EXPECT_EQ(RunSetup(copy, {"x", install + "setup.run"}), 0);
    EXPECT_FALSE(fs::exists(install));
    EXPECT_FALSE(fs::exists(copy));
    // Nothing of the installer stays.
    EXPECT_EQ(Listing(home), std::vector<std::string>{});
    EXPECT_EQ(Listing(dataHome), std::vector<std::string>{});
    EXPECT_EQ(Listing(configHome), std::vector<std::string>{});
}

// The first stage lets go of the one-run lock before it starts the second,
// which would otherwise find it held and end.
TEST_F(UninstallTest, ModeRHandsTheLockToTheCopyItStarts)
{
    bool heldAtStart = true;
    // onStart runs inside Start, during the first stage, so it sees the lock as the started copy
    // would.
    launcher.onStart = [&heldAtStart] { heldAtStart = SingleInstanceLock(kSetupLockName).IsHeldElsewhere(); };
    dialogs.nextAnswers = {MessageAnswer::Ok};
    EXPECT_EQ(RunSetup(install + "setup.run", {"/r"}), 0);
    ASSERT_EQ(launcher.starts.size(), 1u);
    EXPECT_FALSE(heldAtStart);
}

TEST_F(UninstallTest, ASecondRunWhileOneRunsSaysSoAndEnds)
{
    // Any window a run opened in spite of the lock is closed and counted.
    int windowsOpened = 0;
    QTimer closer;
    closer.callOnTimeout([&windowsOpened] {
        if (auto* window = QApplication::activeModalWidget()) {
            ++windowsOpened;
            window->close();
        }
    });
    closer.start(10);
    // The test itself holds the lock; IsHeldElsewhere is false for the holder.
    const SingleInstanceLock running(kSetupLockName);
    ASSERT_FALSE(running.IsHeldElsewhere());
    const std::pair<std::string, std::vector<std::string>> runs[] = {
        {source + "setup.run", {}},
        {install + "setup.run", {"/r"}},
        {dataHome + "/setup.run", {"x", install + "setup.run"}},
    };
    for (const auto& [program, arguments] : runs) {
        dialogs.messages.clear();
        dialogs.nextAnswers = {MessageAnswer::Ok};
        // Each mode, install, ask and remove, must end with 1 after one information message.
        EXPECT_EQ(RunSetup(program, arguments), 1) << JoinArguments(arguments);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, "セットアップは既に実行中です。実行中のセットアップが終わってから、もう一度実行してください。");
        EXPECT_EQ(dialogs.messages[0].caption, "カヴェル");
        EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Information);
    }
    EXPECT_EQ(windowsOpened, 0);
    EXPECT_TRUE(launcher.starts.empty());
    EXPECT_EQ(Listing(install), (std::vector<std::string>{"kavel", "setup.INF", "setup.run"}));
}

// The removal reads the settings file in the install folder with the same
// checks: one whose entry leads out of it removes nothing.
TEST_F(UninstallTest, ModeXRefusesASettingsFileWhoseEntryLeadsOut)
{
    WriteBytes(home + "/important.txt", "keep");
    // The install folder is home/.local/opt/Kavel/, so three ".." steps lead to home, where
    // important.txt lies.
    WriteBytes(install + "setup.INF", ReadBytes(install + "setup.INF") + "2=kavel,..\\..\\..\\important.txt\r\n");
    dialogs.nextAnswers = {MessageAnswer::Ok};
    EXPECT_EQ(RunSetup(dataHome + "/setup.run", {"x", install + "setup.run"}), 1);
    EXPECT_EQ(MessageTexts(), std::vector<QString>{"設定ファイル setup.INF の [Install] 2=kavel,..\\..\\..\\important.txt "
                                                   "は使用できません。\nコピー先に「..」があり、フォルダの外を指しています。"});
    EXPECT_EQ(ReadBytes(home + "/important.txt"), "keep");
    EXPECT_EQ(Listing(install), (std::vector<std::string>{"kavel", "setup.INF", "setup.run"}));
}

// setup.run run from media whose source is a link out of its folder ends
// before the wizard; in the install folder, where the removal reads the same
// entries, a link the user made there keeps nothing from being removed.
TEST_F(UninstallTest, ALinkOutOfTheSourceFolderStopsAnInstallNotARemoval)
{
    const std::string outside = temp.File("outside.txt");
    WriteBytes(outside, "keep");
    int windowsOpened = 0;
    QTimer closer;
    closer.callOnTimeout([&windowsOpened] {
        if (auto* window = QApplication::activeModalWidget()) {
            ++windowsOpened;
            window->close();
        }
    });
    closer.start(10);
    fs::remove(source + "kavel");
    // The source's kavel becomes a link to a file outside the source folder.
    fs::create_symlink(outside, source + "kavel");
    dialogs.nextAnswers = {MessageAnswer::Ok};
    EXPECT_EQ(RunSetup(source + "setup.run", {}), 1);
    EXPECT_EQ(MessageTexts(), std::vector<QString>{"設定ファイル setup.INF の [Install] 1=kavel は使用できません。\n"
                                                   "コピー元がシンボリックリンクで、セットアップのフォルダの外を指しています。"});
    EXPECT_EQ(windowsOpened, 0);
    // The earlier installation is untouched by the refused run.
    EXPECT_EQ(ReadBytes(install + "kavel"), "kavel");

    fs::remove(install + "kavel");
    // The same link in the install folder is removed as a link, and the file it points to stays.
    fs::create_symlink(outside, install + "kavel");
    SetupState removing;
    SetSourcePath(removing, install + "setup.run");
    ASSERT_TRUE(LoadSettings(removing));
    removing.g_szInstallDir = removing.g_szSourceDir;
    EXPECT_TRUE(RemoveInstallation(removing));
    EXPECT_FALSE(fs::exists(install));
    EXPECT_EQ(ReadBytes(outside), "keep");
}

TEST_F(UninstallTest, ModeXRefusesAPathThatLeadsToNoInstallFolder)
{
    WriteBytes(home + "/setup.INF", ReadBytes(install + "setup.INF"));
    // Refused cases: no path, a relative name, home's setup.run beside a copied setup.INF, the
    // same path reached through "..", and another file in the install folder.
    const std::vector<std::string> cases[] = {
        {"x"}, {"x", "setup.run"}, {"x", home + "/setup.run"}, {"x", home + "/../" + fs::path(home).filename().string() + "/setup.run"},
        {"x", install + "other.run"},
    };
    for (const auto& arguments : cases) {
        dialogs.messages.clear();
        dialogs.nextAnswers = {MessageAnswer::Ok};
        EXPECT_EQ(RunSetup(install + "setup.run", arguments), 1) << JoinArguments(arguments);
        EXPECT_EQ(MessageTexts(), std::vector<QString>{"設定ファイルが壊れているか、または見つかりません。"});
    }
    EXPECT_EQ(Listing(install), (std::vector<std::string>{"kavel", "setup.INF", "setup.run"}));
    // Home still holds only .local and the copied setup.INF.
    EXPECT_EQ(Listing(home), (std::vector<std::string>{".local", "setup.INF"}));
}

}  // namespace
}  // namespace kavel::setup::test
