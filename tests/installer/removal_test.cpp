// Removing an installation: the files, the questions about the rest, the
// registry keys and the shortcuts, and the first stage that starts it all.

#include "setup_fixture.h"

#include "installer/install_steps.h"
#include "installer/messages.h"
#include "installer/registry_store.h"
#include "installer/removal.h"
#include "installer/settings.h"
#include "installer/shortcuts.h"
#include "platform/cp932.h"

#include <filesystem>

namespace kavel::setup::test {
namespace {

namespace fs = std::filesystem;

// An installation made by the copy sequence, with the address book's data
// files beside it, and the state the removal copy starts from.
class RemovalTest : public SetupTest {
protected:
    // Builds a real installation by running every copy step on a separately loaded state, adds
    // files the settings do not list, then readies `g` the way the removal copy sees it. The order
    // matters: the uninstall key, the shortcuts and the copied setup.INF must exist before `g`
    // loads its settings from the installed folder.
    RemovalTest()
    {
        // Entry 3 goes to the system folder (S!) and entry 4 to the data home (W!), which is why
        // the tests later find lib.so kept and kavel.cfg gone. The second group entry makes the
        // shortcut that starts setup.run with /r, and the [Reg] key is the tree that holds the
        // value written below.
        WriteSettings("[Install]\r\nTitle=カヴェル\r\nFolder=Kavel\r\n"
                      "1=kavel\r\n2=kavel.hlp\r\n3=lib.so,S!lib.so\r\n4=kavel.cfg,W!kavel.cfg\r\n"
                      "[Group]\r\n1=カヴェル,kavel\r\n2=カヴェルの削除,setup.run,/r\r\n"
                      "[Reg]\r\n1=HKEY_CURRENT_USER\\Software\\tarvo\r\n");
        // setup.run is copied as the installation's own program, so it must exist in the source
        // folder beside the listed files; mode 0755 keeps both it and kavel runnable.
        WriteSource("setup.run", "setup", 0755);
        WriteSource("kavel", "kavel", 0755);
        WriteSource("kavel.hlp", "help");
        WriteSource("lib.so", "lib");
        WriteSource("kavel.cfg", "cfg");
        SetupState installing = LoadedState();
        // Turns on the desktop shortcut that ShortcutsExist looks for besides the menu folder.
        installing.g_bDesktop = true;
        // Runs the whole copy sequence; the loop ends only once CopyStep has moved g_nCopyStep up
        // to CopyStepCount.
        while (installing.g_nCopyStep < CopyStepCount(installing))
            CopyStep(installing);
        // Ends in a slash, so the paths below are formed by plain concatenation.
        install = installing.g_szInstallDir;

        // None of these files or folders is listed in the settings. The questions the tests expect
        // name exactly the .dat and .ini files here; KAVEL.GID is never asked about, yet it is
        // gone after a full removal.
        fs::create_directories(install + "data/user");
        WriteBytes(install + "kavel.ini", "ini");
        WriteBytes(install + "kavel.dat", "dat");
        WriteBytes(install + "KAVEL.GID", "index");
        WriteBytes(install + "data/0123456789ab.dat", "memo");
        WriteBytes(install + "data/user/userfile.dat", "links");
        // A value inside the [Reg] tree, so a removal that processes that tree deletes it.
        const std::pair<std::string_view, std::string_view> values[] = {{"pane", "0"}};
        WriteRegistryValues(RegistryRoot::CurrentUser, "Software\\tarvo\\Kavel\\Settings", values);

        // Points the source at the installed setup.run, so LoadSettings reads the setup.INF that
        // the copy sequence placed beside it.
        SetSourcePath(g, install + "setup.run");
        EXPECT_TRUE(LoadSettings(g));
        // LoadSettings proposes an install folder of its own; setting it to the folder setup.run
        // runs from makes the removal act on this installation.
        g.g_szInstallDir = g.g_szSourceDir;
        // Drops the messages from setup, so tests compare only what removal shows.
        dialogs.messages.clear();
    }

    QString Question(const std::string& path) const
    {
        // The question removal asks about a file it does not list: the full path, then the
        // question.
        return PathToQString(install + path) + " - このファイルを削除してもいいですか？";
    }

    bool UninstallKeyExists() const
    {
        // The uninstall entry counts as present while its UninstallString reads back non-empty.
        return !ReadRegistryValue(RegistryRoot::LocalMachine, std::string(kUninstallKey) + "Kavel", "UninstallString").empty();
    }

    bool ShortcutsExist() const
    {
        // True while either the menu folder named by the title or the desktop file remains.
        return fs::exists(dataHome + "/applications/カヴェル") || fs::exists(desktop + "/カヴェル.desktop");
    }

    SetupState g;
    // The install folder made by the constructor, ending in a slash.
    std::string install;
};

// Four Yes answers, one per unlisted file. The questions come in path order, data/ before kavel.*,
// each captioned with the title. Only the system-folder file lib.so survives, and the registry
// file itself is gone once its keys are removed.
TEST_F(RemovalTest, YesToEveryQuestionRemovesEverythingButTheSystemFiles)
{
    ASSERT_TRUE(UninstallKeyExists());
    ASSERT_TRUE(ShortcutsExist());
    dialogs.nextAnswers.assign(4, MessageAnswer::Yes);
    EXPECT_TRUE(RemoveInstallation(g));

    EXPECT_EQ(MessageTexts(), (std::vector<QString>{Question("data/0123456789ab.dat"), Question("data/user/userfile.dat"),
                                                    Question("kavel.dat"), Question("kavel.ini")}));
    EXPECT_EQ(dialogs.messages[0].caption, "カヴェル");
    EXPECT_EQ(dialogs.messages[0].buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Question);
    EXPECT_FALSE(fs::exists(install));
    EXPECT_FALSE(fs::exists(dataHome + "/kavel.cfg"));
    // S! entries are not deletable, so lib.so stays in the system folder.
    EXPECT_EQ(ReadBytes(dataHome + "/kavel-setup/system/lib.so"), "lib");
    EXPECT_FALSE(UninstallKeyExists());
    EXPECT_FALSE(ShortcutsExist());
    EXPECT_FALSE(fs::exists(RegistryFilePath()));
    EXPECT_EQ(RemovalResultText(g, true), "カヴェルは正常に削除されました。");
}

TEST_F(RemovalTest, NoKeepsTheFileAndItsFolders)
{
    dialogs.nextAnswers = {MessageAnswer::No, MessageAnswer::Yes, MessageAnswer::Ok};
    EXPECT_FALSE(RemoveInstallation(g));

    EXPECT_EQ(MessageTexts(),
              (std::vector<QString>{Question("data/0123456789ab.dat"), Question("data/user/userfile.dat"),
                                    PathToQString(install) + "data/ - ディレクトリの削除に失敗しました"}));
    EXPECT_EQ(Listing(install), (std::vector<std::string>{"data", "kavel.dat", "kavel.ini"}));
    EXPECT_EQ(Listing(install + "data"), std::vector<std::string>{"0123456789ab.dat"});
    EXPECT_FALSE(UninstallKeyExists());
    EXPECT_FALSE(ShortcutsExist());
    // With false, the result text names the folder that still holds files.
    EXPECT_EQ(RemovalResultText(g, false),
              PathToQString(install) + " にはまだファイルが残っています。後で削除してください。");
}

// Cancel on the second question ends all further questions, leaving userfile.dat, kavel.dat and
// kavel.ini. The file already answered Yes is gone, and the key and shortcuts are still removed.
TEST_F(RemovalTest, CancelStopsTheQuestionsButNotTheRestOfTheRemoval)
{
    dialogs.nextAnswers = {MessageAnswer::Yes, MessageAnswer::Cancel};
    EXPECT_FALSE(RemoveInstallation(g));

    EXPECT_EQ(MessageTexts(), (std::vector<QString>{Question("data/0123456789ab.dat"), Question("data/user/userfile.dat")}));
    EXPECT_EQ(Listing(install), (std::vector<std::string>{"data", "kavel.dat", "kavel.ini"}));
    EXPECT_EQ(Listing(install + "data"), std::vector<std::string>{"user"});
    EXPECT_FALSE(UninstallKeyExists());
    EXPECT_FALSE(ShortcutsExist());
}

TEST_F(RemovalTest, RegEntriesWithAnotherRootAreReportedAndSkipped)
{
    const std::string settings = ReadBytes(g.g_szSettingsPath);
    // Puts two entries that ParseRegistryKey refuses, HKEY_USERS and a root with no subkey, ahead
    // of the valid one.
    WriteBytes(g.g_szSettingsPath, settings.substr(0, settings.find("[Reg]"))
                                       + "[Reg]\r\n1=HKEY_USERS\\Software\\tarvo\r\n2=HKEY_LOCAL_MACHINE\r\n"
                                         "3=HKEY_CURRENT_USER\\Software\\tarvo\r\n");
    ASSERT_TRUE(LoadSettings(g));
    // Reloading proposes the install folder anew, so it is set back to the installed folder.
    g.g_szInstallDir = g.g_szSourceDir;
    // One Ok for each refused entry; Cancel covers the next message.
    dialogs.nextAnswers = {MessageAnswer::Ok, MessageAnswer::Ok, MessageAnswer::Cancel};
    RemoveInstallation(g);
    ASSERT_GE(dialogs.messages.size(), 2u);
    for (int i : {0, 1}) {
        EXPECT_EQ(dialogs.messages[i].text, "Regセクションがおかしいです。");
        EXPECT_EQ(dialogs.messages[i].icon, MessageIcon::Error);
    }
    // The valid third entry is still processed after the two refusals, so the value under it is
    // gone.
    EXPECT_EQ(ReadRegistryValue(RegistryRoot::CurrentUser, "Software\\tarvo\\Kavel\\Settings", "pane"), "");
    EXPECT_FALSE(UninstallKeyExists());
}

// The copied program replaces kavel and is kept running, so deleting kavel fails. Removal reports
// the skip, then asks for the program to be quit and the uninstall redone, and stops before any
// question: every file, the uninstall key and the shortcuts stay.
TEST_F(RemovalTest, TheRunningProgramStopsTheRemovalForAnotherTry)
{
    fs::copy_file(StandInProgram(), install + "kavel", fs::copy_options::overwrite_existing);
    dialogs.nextAnswers = {MessageAnswer::Ok, MessageAnswer::Ok};
    {
        // Removal runs while `running` is in scope.
        RunningProgram running(install + "kavel");
        EXPECT_FALSE(RemoveInstallation(g));
    }
    EXPECT_EQ(MessageTexts(),
              (std::vector<QString>{PathToQString(install) + "kavelの削除に失敗しました。このファイルをスキップして処理を続行します。",
                                    PathToQString(install) + "kavel の削除に失敗しました。カヴェルを終了して、もう一度アンインストールをやり直してください。"}));
    EXPECT_EQ(Listing(install), (std::vector<std::string>{"KAVEL.GID", "data", "kavel", "kavel.dat", "kavel.ini",
                                                           "setup.INF", "setup.run"}));
    EXPECT_TRUE(UninstallKeyExists());
    EXPECT_TRUE(ShortcutsExist());
}

// Links are asked about and removed as links; nothing they lead to is
// touched or asked about.
TEST_F(RemovalTest, LinksOutOfTheInstallFolderAreNeverFollowed)
{
    // `outside` holds files that must survive; the links below point into it from inside the
    // installation.
    const std::string outside = temp.File("outside");
    fs::create_directories(outside + "/inner");
    WriteBytes(outside + "/inner/precious.txt", "keep");
    WriteBytes(outside + "/file.txt", "keep");
    fs::create_directory_symlink(outside, install + "data/linked-folder");
    fs::create_symlink(outside + "/file.txt", install + "linked-file");
    // A link named help.gid is not among the expected questions, yet it is gone with the rest of
    // the folder.
    fs::create_symlink(outside + "/file.txt", install + "data/help.gid");

    // Six Yes answers: four files plus two links.
    dialogs.nextAnswers.assign(6, MessageAnswer::Yes);
    EXPECT_TRUE(RemoveInstallation(g));

    EXPECT_EQ(MessageTexts(), (std::vector<QString>{Question("data/0123456789ab.dat"), Question("data/linked-folder"),
                                                    Question("data/user/userfile.dat"), Question("kavel.dat"),
                                                    Question("kavel.ini"), Question("linked-file")}));
    EXPECT_FALSE(fs::exists(install));
    // Both files behind the links survive, so removal deleted the links and never what they point
    // to.
    EXPECT_EQ(ReadBytes(outside + "/inner/precious.txt"), "keep");
    EXPECT_EQ(ReadBytes(outside + "/file.txt"), "keep");
}

// A listed file below a folder that has become a link is not looked for
// where the link leads; the link itself is asked about like any other file.
TEST_F(RemovalTest, ListedFilesAreNotReachedThroughLinkedFolders)
{
    const std::string settings = ReadBytes(g.g_szSettingsPath);
    // Inserts file entry 5, notes\memo.txt, just before [Group], making it the last [Install] file
    // entry.
    WriteBytes(g.g_szSettingsPath, settings.substr(0, settings.find("[Group]")) + "5=notes\\memo.txt\r\n"
                                       + settings.substr(settings.find("[Group]")));
    ASSERT_TRUE(LoadSettings(g));
    g.g_szInstallDir = g.g_szSourceDir;
    // Confirms the inserted entry was counted.
    ASSERT_EQ(g.g_nFileCount, 5);
    const std::string outside = temp.File("documents");
    fs::create_directories(outside);
    WriteBytes(outside + "/memo.txt", "keep");
    // notes becomes a link to the documents folder, so notes/memo.txt under the install folder
    // would lead outside.
    fs::create_directory_symlink(outside, install + "notes");

    dialogs.nextAnswers.assign(5, MessageAnswer::Yes);
    EXPECT_TRUE(RemoveInstallation(g));
    // notes is asked about as one file; memo.txt behind it is neither asked about nor deleted.
    EXPECT_EQ(MessageTexts(), (std::vector<QString>{Question("data/0123456789ab.dat"), Question("data/user/userfile.dat"),
                                                    Question("kavel.dat"), Question("kavel.ini"), Question("notes")}));
    EXPECT_FALSE(fs::exists(install));
    EXPECT_EQ(ReadBytes(outside + "/memo.txt"), "keep");
}

// A missing file counts as deleted; a folder cannot be deleted this way, and the failure is
// reported with one Ok message naming the path.
TEST_F(RemovalTest, OneFileIsDeletedOrReported)
{
    EXPECT_TRUE(DeleteOneFile(g, install + "not-there"));
    EXPECT_TRUE(DeleteOneFile(g, install + "kavel.ini"));
    EXPECT_FALSE(fs::exists(install + "kavel.ini"));
    dialogs.nextAnswers = {MessageAnswer::Ok};
    EXPECT_FALSE(DeleteOneFile(g, install + "data"));
    EXPECT_EQ(MessageTexts(),
              std::vector<QString>{PathToQString(install) + "dataの削除に失敗しました。このファイルをスキップして処理を続行します。"});
}

// An installed setup.run in its own folder; `self` is its path, and `g` takes it as the source
// path.
class AskRemovalTest : public SetupTest {
protected:
    AskRemovalTest()
    {
        self = temp.File("installed") + "/setup.run";
        fs::create_directories(temp.File("installed"));
        WriteBytes(self, "the setup program");
        SetSourcePath(g, self);
    }

    std::string self;
    SetupState g;
};

// For both values of g_bResident, Ok shows one question, copies setup.run into the system folder
// and starts that copy there with the arguments x and the original path. Those arguments parse to
// Remove mode with that path, as the CommandLine test shows.
TEST_F(AskRemovalTest, OkCopiesTheProgramOutAndStartsTheCopyWithX)
{
    // The resident variant adds a request to quit the program before pressing OK.
    const std::pair<bool, QString> cases[] = {
        {false, "カヴェルを削除します。"},
        {true, "カヴェルを削除します。まだ常駐している場合は、今すぐ終了させてからOKボタンを押してください。"},
    };
    for (const auto& [resident, question] : cases) {
        // The title is held in CP932; the caption compared below shows it as text.
        g.g_szTitle = cp932::Literal("カヴェル");
        g.g_bResident = resident;
        dialogs.messages.clear();
        launcher.starts.clear();
        dialogs.nextAnswers = {MessageAnswer::Ok};
        const auto copy = PrepareRemoval(g, self);
        ASSERT_TRUE(copy);
        StartRemoval(*copy, self);

        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, question);
        EXPECT_EQ(dialogs.messages[0].caption, "カヴェル");
        EXPECT_EQ(dialogs.messages[0].buttons, MessageButtons::OkCancel);
        EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Information);
        const std::string system = dataHome + "/kavel-setup/system/";
        EXPECT_EQ(ReadBytes(system + "setup.run"), "the setup program");
        EXPECT_EQ(launcher.starts, (std::vector<StartRecord>{{system + "setup.run", {"x", self}, system}}));
    }
}

// Cancel yields no copy and creates no kavel-setup folder. When the start fails, an error message
// follows the question.
TEST_F(AskRemovalTest, CancelChangesNothingAndAFailedStartIsReported)
{
    // A title of T shows that the failure message ignores the title and uses kDefaultCaption.
    g.g_szTitle = "T";
    dialogs.nextAnswers = {MessageAnswer::Cancel};
    EXPECT_FALSE(PrepareRemoval(g, self));
    EXPECT_FALSE(fs::exists(dataHome + "/kavel-setup"));

    dialogs.messages.clear();
    launcher.startSucceeds = false;
    dialogs.nextAnswers = {MessageAnswer::Ok, MessageAnswer::Ok};
    const auto copy = PrepareRemoval(g, self);
    ASSERT_TRUE(copy);
    StartRemoval(*copy, self);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text, "アンインストール用プログラムの起動に失敗しました。手動で削除してください。");
    EXPECT_EQ(dialogs.messages[1].caption, kDefaultCaption);
    EXPECT_EQ(dialogs.messages[1].icon, MessageIcon::Error);
}

}  // namespace
}  // namespace kavel::setup::test
