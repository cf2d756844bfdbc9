// The copy sequence, the shortcuts, the uninstall entry and Finish, without
// the wizard's windows.

#include "setup_fixture.h"

#include "installer/folders.h"
#include "installer/install_steps.h"
#include "installer/messages.h"
#include "installer/registry_store.h"
#include "installer/removal.h"
#include "installer/settings.h"
#include "installer/shortcuts.h"
#include "platform/cp932.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace kavel::setup::test {
namespace {

namespace fs = std::filesystem;

class InstallStepsTest : public SetupTest {
protected:
    // The sequence restarts at step 0 and CopyStep is called until the counter reaches
    // CopyStepCount, so CopyStep must advance g_nCopyStep or the loop never ends.
    void RunAllSteps(SetupState& g)
    {
        g.g_nCopyStep = 0;
        while (g.g_nCopyStep < CopyStepCount(g))
            CopyStep(g);
    }
};

TEST_F(InstallStepsTest, WithoutEntriesTheProgramAndSettingsAreInstalledAndRegistered)
{
    // Folder=\Kavel puts the install folder at home/Kavel, while Folder=Kavel, as in the tests
    // below, gives home/.local/opt/Kavel.
    WriteSettings("[Install]\r\nTitle=カヴェル\r\nFolder=\\Kavel\r\n");
    WriteSource("setup.run", "setup program", 0755);
    SetupState g = LoadedState();
    g.g_bStartMenu = false;
    // Without file lines and with the start-menu box off, the sequence has four steps.
    EXPECT_EQ(CopyStepCount(g), 4);
    RunAllSteps(g);

    const std::string install = home + "/Kavel/";
    // Only setup.run and the settings file setup.INF are installed, the latter byte for byte as in
    // the source folder.
    EXPECT_EQ(Listing(install), (std::vector<std::string>{"setup.INF", "setup.run"}));
    EXPECT_EQ(ReadBytes(install + "setup.INF"), ReadBytes(source + "setup.INF"));
    // The folders it made are recorded for the removal.
    EXPECT_EQ(ReadBytes(configHome + "/kavel-setup/registry.ini"),
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kavel]\r\n"
              + cp932::Literal("DisplayName=カヴェル\r\n") + "UninstallString=\"" + install + "setup.run\" /r\r\n"
              + "CreatedFolder1=" + configHome + "/kavel-setup/\r\nCreatedFolder2=" + dataHome + "/applications/\r\n");
    // The removal entry is written even with the start-menu box off.
    EXPECT_EQ(Listing(dataHome + "/applications"), std::vector<std::string>{"カヴェルの削除.desktop"});
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(InstallStepsTest, AMissingSourceIsReportedAndTheNextFileCopied)
{
    // gone.txt is never written, so entry 2 fails while entries 1 and 3 are still copied.
    WriteSettings("[Install]\r\nTitle=T\r\nFolder=Kavel\r\n1=kavel\r\n2=gone.txt\r\n3=kavel.png\r\n");
    WriteSource("setup.run", "s");
    WriteSource("kavel", "k", 0755);
    WriteSource("kavel.png", "png");
    SetupState g = LoadedState();
    g.g_bStartMenu = false;
    // One Ok answers the single error box, and the sequence goes on after it.
    dialogs.nextAnswers = {MessageAnswer::Ok};
    RunAllSteps(g);
    EXPECT_EQ(MessageTexts(), std::vector<QString>{"gone.txt のコピーに失敗しました。"});
    EXPECT_EQ(Listing(g.g_szInstallDir), (std::vector<std::string>{"kavel", "kavel.png", "setup.INF", "setup.run"}));
}

// An entry as a setup.INF written by hand has it: the blanks beside the comma
// name nothing, the file lands where it was meant to, and the removal finds
// it there.
TEST_F(InstallStepsTest, AnEntryWithBlanksAroundItsCommaInstallsAndIsRemoved)
{
    // The second entry is "kavel.html" and "help\kavel.html" once the blanks beside the comma are
    // dropped, so the file lands in help.
    WriteSettings("[Install]\r\nTitle=T\r\nFolder=Kavel\r\n1=kavel\r\n2=kavel.html , help\\kavel.html\r\n");
    WriteSource("setup.run", "s", 0755);
    WriteSource("kavel", "k", 0755);
    WriteSource("kavel.html", "html");
    SetupState g = LoadedState();
    g.g_bStartMenu = false;
    RunAllSteps(g);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_FALSE(g.g_bCopyFailed);
    EXPECT_EQ(Listing(g.g_szInstallDir), (std::vector<std::string>{"help", "kavel", "setup.INF", "setup.run"}));
    EXPECT_EQ(ReadBytes(g.g_szInstallDir + "help/kavel.html"), "html");

    // The removal runs as the installed setup.run would: its own folder is the source, the
    // settings come from the setup.INF there, and the install folder is that same folder.
    SetupState removing;
    SetSourcePath(removing, g.g_szInstallDir + "setup.run");
    ASSERT_TRUE(LoadSettings(removing));
    removing.g_szInstallDir = removing.g_szSourceDir;
    EXPECT_TRUE(RemoveInstallation(removing));
    // Nothing is left below home, so the levels above the install folder that the installation
    // made go as well.
    EXPECT_EQ(Listing(home), std::vector<std::string>{});
}

// A file that cannot be copied leaves the installation unfinished: the other
// files are copied, but nothing points at it and nothing starts.
TEST_F(InstallStepsTest, AFailedCopyMakesNoEntryRegistersNothingAndStartsNothing)
{
    // kavel is listed and named by [Group] but never written as a source; g_bDesktop asks for a
    // desktop entry too.
    WriteSettings("[Install]\r\nTitle=カヴェル\r\nFolder=Kavel\r\n1=kavel\r\n2=kavel.html\r\n"
                  "[Group]\r\n1=カヴェル,kavel\r\n");
    WriteSource("setup.run", "s", 0755);
    WriteSource("kavel.html", "html");
    SetupState g = LoadedState();
    g.g_bDesktop = true;
    dialogs.nextAnswers = {MessageAnswer::Ok};
    RunAllSteps(g);
    // FinishInstall runs after the failed sequence and must start nothing.
    FinishInstall(g);

    EXPECT_EQ(MessageTexts(), std::vector<QString>{"kavel のコピーに失敗しました。"});
    EXPECT_TRUE(g.g_bCopyFailed);
    EXPECT_EQ(Listing(g.g_szInstallDir), (std::vector<std::string>{"kavel.html", "setup.INF", "setup.run"}));
    EXPECT_EQ(CopyResultText(g), "インストールに失敗しました。コピーできたファイルは " + PathToQString(g.g_szInstallDir)
                                     + " に残してあります。アプリケーションメニューなどへの登録は行っていません。");
    EXPECT_FALSE(fs::exists(dataHome + "/applications"));
    EXPECT_FALSE(fs::exists(desktop));
    // Not even the uninstall record is written.
    EXPECT_FALSE(fs::exists(RegistryFilePath()));
    EXPECT_TRUE(launcher.starts.empty());
}

TEST_F(InstallStepsTest, AnInstallFolderThatCannotBeMadeEndsTheCopyAtOnce)
{
    WriteSettings("[Install]\r\nTitle=T\r\nFolder=\\Kavel\r\n1=kavel\r\n");
    WriteSource("setup.run", "s", 0755);
    WriteSource("kavel", "k", 0755);
    // A plain file at home/Kavel stands where the install folder itself must go.
    WriteBytes(home + "/Kavel", "a file in the way");
    SetupState g = LoadedState();
    dialogs.nextAnswers = {MessageAnswer::Ok};
    g.g_nCopyStep = 0;
    // One call is enough: when the install folder cannot be made, CopyStep moves the counter to
    // the end rather than going on to copy.
    CopyStep(g);

    EXPECT_EQ(g.g_nCopyStep, CopyStepCount(g));
    EXPECT_EQ(MessageTexts(),
              std::vector<QString>{PathToQString(home) + "/Kavel - 同じ名前のファイルが既に存在するのでフォルダが作成できません。"});
    EXPECT_EQ(CopyResultText(g), "インストールに失敗しました。" + PathToQString(home)
                                     + "/Kavel/ を作成できないため、ファイルは何もコピーしていません。");
    EXPECT_FALSE(fs::exists(RegistryFilePath()));
    EXPECT_FALSE(fs::exists(dataHome + "/applications"));
}

// Whatever the boxes say, and for a resident program too, the menu gets the
// removal entry; the removal takes it away with everything else the
// installation made, and leaves no folder it made behind.
TEST_F(InstallStepsTest, EveryInstallationHasARemovalEntryAndTheRemovalLeavesNothing)
{
    WriteSource("setup.run", "s", 0755);
    WriteSource("kavel", "k", 0755);
    // Sixteen runs: with and without [Group], with and without TSR=1, and the four settings of the
    // two boxes; each run installs and then removes, so the next starts from empty folders.
    for (const bool groups : {false, true}) {
        for (const bool resident : {false, true}) {
            for (const int boxes : {0, 1, 2, 3}) {
                const std::string label = std::to_string(groups) + std::to_string(resident) + std::to_string(boxes);
                WriteSettings(std::string("[Install]\r\nTitle=カヴェル\r\nFolder=Tarvo\\Kavel\r\n1=kavel\r\n")
                              + (resident ? "TSR=1\r\n" : "") + (groups ? "[Group]\r\n1=カヴェル,kavel\r\n" : ""));
                SetupState g = LoadedState();
                // Bit 1 of boxes is the start-menu box, bit 2 the desktop box.
                g.g_bStartMenu = (boxes & 1) != 0;
                g.g_bDesktop = (boxes & 2) != 0;
                RunAllSteps(g);
                // With a [Group] section the menu entries go into a folder named after the title,
                // otherwise straight into applications.
                const std::string menu = dataHome + "/applications/" + (groups ? "カヴェル/" : "");
                const std::string install = g.g_szInstallDir;
                // setup.run is executable here, so the removal entry names it directly with /r,
                // and without a setup.png there is no Icon line.
                EXPECT_EQ(ReadBytes(menu + "カヴェルの削除.desktop"),
                          EntryText("カヴェルの削除", install + "setup.run /r", install, kRemovalCategories))
                    << label;

                SetupState removing;
                SetSourcePath(removing, install + "setup.run");
                ASSERT_TRUE(LoadSettings(removing));
                removing.g_szInstallDir = removing.g_szSourceDir;
                EXPECT_TRUE(RemoveInstallation(removing)) << label;
                EXPECT_EQ(Listing(home), std::vector<std::string>{}) << label;
                EXPECT_EQ(Listing(dataHome), std::vector<std::string>{}) << label;
                EXPECT_EQ(Listing(configHome), std::vector<std::string>{}) << label;
                // The desktop folder is gone after the removal whether or not a desktop entry was
                // made.
                EXPECT_FALSE(fs::exists(desktop)) << label;
            }
        }
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

// Folders below the Windows directory go when the installation made them and
// nothing else is in them; one that was there before stays, even empty.
TEST_F(InstallStepsTest, TheRemovalTakesOnlyFoldersTheInstallationMade)
{
    // a.dll needs two new levels, lib and lib/new; b.dll goes into old, which exists beforehand;
    // c.dll into shared, which the installation makes.
    WriteSettings("[Install]\r\nTitle=T\r\nFolder=Kavel\r\n1=kavel\r\n2=a.dll,W!lib\\new\\a.dll\r\n"
                  "3=b.dll,W!old\\b.dll\r\n4=c.dll,W!shared\\c.dll\r\n");
    for (const char* name : {"setup.run", "kavel", "a.dll", "b.dll", "c.dll"})
        WriteSource(name, name, 0755);
    fs::create_directories(dataHome + "/old");
    SetupState g = LoadedState();
    g.g_bStartMenu = false;
    RunAllSteps(g);
    // A file put into shared after the installation keeps that folder in use.
    WriteBytes(dataHome + "/shared/mine.txt", "someone else's");

    SetupState removing;
    SetSourcePath(removing, g.g_szInstallDir + "setup.run");
    ASSERT_TRUE(LoadSettings(removing));
    removing.g_szInstallDir = removing.g_szSourceDir;
    EXPECT_TRUE(RemoveInstallation(removing));
    // lib and lib/new are gone; old stays though empty, and shared stays with mine.txt.
    EXPECT_EQ(Listing(dataHome), (std::vector<std::string>{"old", "shared"}));
    EXPECT_EQ(Listing(dataHome + "/old"), std::vector<std::string>{});
    EXPECT_EQ(Listing(dataHome + "/shared"), std::vector<std::string>{"mine.txt"});
    EXPECT_EQ(Listing(home), std::vector<std::string>{});
}

TEST_F(InstallStepsTest, AResidentProgramGetsOnlyAnAutostartEntry)
{
    // TSR=1 marks a resident program; both boxes are ticked, yet neither gives it a program entry.
    WriteSettings("[Install]\r\nTitle=常駐君\r\nFolder=Resident\r\nTSR=1\r\n1=resident\r\n[Group]\r\n1=常駐君,resident\r\n");
    WriteSource("setup.run", "s");
    WriteSource("resident", "r", 0755);
    SetupState g = LoadedState();
    g.g_bStartMenu = true;
    g.g_bDesktop = true;
    RunAllSteps(g);

    const std::string install = home + "/.local/opt/Resident/";
    // The program's one entry is in configHome/autostart, with the program categories.
    EXPECT_EQ(Listing(configHome + "/autostart"), std::vector<std::string>{"常駐君.desktop"});
    EXPECT_EQ(ReadBytes(configHome + "/autostart/常駐君.desktop"),
              EntryText("常駐君", install + "resident", install, kProgramCategories));
    // The title's menu folder holds just the removal entry, and nothing is on the desktop.
    EXPECT_EQ(Listing(dataHome + "/applications/常駐君"), std::vector<std::string>{"常駐君の削除.desktop"});
    EXPECT_EQ(Listing(desktop), std::vector<std::string>{});
}

TEST_F(InstallStepsTest, ShortcutsAreMadeAndRemovedAgain)
{
    WriteSettings("[Install]\r\nTitle=カヴェル\r\nFolder=Kavel\r\n1=kavel\r\n2=kavel.png\r\n"
                  "[Group]\r\n1=カヴェル,kavel\r\n2=カヴェルの削除,setup.run,/r\r\n");
    SetupState g = LoadedState();
    const std::string install = g.g_szInstallDir;
    // No copy runs: the install folder's files are made by hand, kavel executable for its owner
    // and setup.run not at all.
    fs::create_directories(install);
    WriteBytes(install + "kavel", "");
    fs::permissions(install + "kavel", fs::perms::owner_all);
    WriteBytes(install + "kavel.png", "");

    // A false last argument makes the shortcuts; true removes them.
    MakeShortcuts(g, kStartMenu, false);
    MakeShortcuts(g, kDesktopShortcut, false);
    const std::string menu = dataHome + "/applications/カヴェル/";
    EXPECT_EQ(Listing(menu), (std::vector<std::string>{"カヴェル.desktop", "カヴェルの削除.desktop"}));
    // Here setup.run does not exist, and the removal entry starts it through xdg-open; in the test
    // above, where it is executable, Exec names it directly.
    EXPECT_EQ(ReadBytes(menu + "カヴェルの削除.desktop"),
              EntryText("カヴェルの削除", "xdg-open " + install + "setup.run /r", install, kRemovalCategories));
    // kavel.png beside kavel gives the desktop entry an Icon line.
    EXPECT_EQ(ReadBytes(desktop + "/カヴェル.desktop"),
              EntryText("カヴェル", install + "kavel", install, "Icon=" + install + "kavel.png\n" + kProgramCategories));
    // The desktop file is made executable as 0755.
    EXPECT_EQ(ModeOf(desktop + "/カヴェル.desktop"), 0755u);

    // A file the installation did not make, put in its menu folder.
    WriteBytes(menu + "someone-else.desktop", "");
    // Removing all three kinds, the startup one never made, leaves only the foreign file in the
    // menu folder and nothing on the desktop.
    for (const int kind : {kStartMenu, kDesktopShortcut, kStartupShortcut})
        MakeShortcuts(g, kind, true);
    EXPECT_EQ(Listing(menu), std::vector<std::string>{"someone-else.desktop"});
    EXPECT_EQ(Listing(desktop), std::vector<std::string>{});
}

TEST_F(InstallStepsTest, DesktopEntriesQuoteWhatTheExecSyntaxReserves)
{
    const std::string folder = temp.File("My Apps") + "/";
    fs::create_directories(folder);
    WriteBytes(folder + "run", "");
    fs::permissions(folder + "run", fs::perms::owner_all);
    struct Case {
        std::vector<std::string> arguments;
        std::string exec;
    };
    // The folder name holds a blank, so the program path is quoted in every case here.
    const std::string program = "\"" + folder + "run\"";
    // "50%" doubles its percent; "$HOME" is quoted with a backslash before "$", and that backslash
    // is doubled again by the file's string escaping; the one backslash of a\b ends as four;
    // "it's" and "x y" are quoted, "/r" is left bare.
    const Case cases[] = {
        {{}, program},
        {{"/r"}, program + " /r"},
        {{"50%"}, program + " 50%%"},
        {{"$HOME"}, program + " \"\\\\$HOME\""},
        {{"a\\b"}, program + " \"a\\\\\\\\b\""},
        {{"it's", "x y"}, program + " \"it's\" \"x y\""},
    };
    for (const Case& c : cases) {
        const DesktopEntry entry{"名前", folder + "run", c.arguments, folder, "", "Office;"};
        EXPECT_EQ(DesktopEntryText(entry), EntryText("名前", c.exec, folder, "Categories=Office;\n"));
    }
    const DesktopEntry leadingSpace{" x\\y", folder + "run", {}, folder, "", ""};
    // In the name a leading blank becomes \s and a backslash becomes a doubled backslash.
    EXPECT_EQ(DesktopEntryText(leadingSpace), EntryText("\\sx\\\\y", program, folder, ""));
}

// A "%" in the path of the program: GLib would look for the program under
// the doubled "%%" and hide the entry, so env starts it. A path with "=",
// which env would take for a variable, stays as it is.
TEST_F(InstallStepsTest, AProgramWhosePathHoldsAPercentIsStartedThroughEnv)
{
    struct Case {
        std::string folder, exec;
    };
    // A folder named 50% puts env before the doubled path; 50%=x and plain get no env. In all
    // three, My Book keeps its quotes and 100% becomes 100%%.
    const Case cases[] = {
        {"50%", "env " + temp.path() + "/50%%/run --book \"My Book\" 100%%"},
        {"50%=x", temp.path() + "/50%%=x/run --book \"My Book\" 100%%"},
        {"plain", temp.path() + "/plain/run --book \"My Book\" 100%%"},
    };
    for (const Case& c : cases) {
        const std::string folder = temp.path() + "/" + c.folder + "/";
        fs::create_directories(folder);
        WriteBytes(folder + "run", "");
        fs::permissions(folder + "run", fs::perms::owner_all);
        const DesktopEntry entry{"名前", folder + "run", {"--book", "My Book", "100%"}, folder, "", {}};
        EXPECT_EQ(DesktopEntryText(entry), EntryText("名前", c.exec, folder, "")) << c.folder;
    }
}

// [Group] arguments split as a command line splits them.
TEST(GroupArguments, DoubleQuotesGroupBlanksAndAreRemoved)
{
    // Blank-only text gives no arguments, a pair of quotes one empty argument, quoted and unquoted
    // pieces next to each other join into one argument, an unclosed quote runs to the end, and the
    // 0x5C bytes in the last case neither split nor escape.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"", {}},
        {"  ", {}},
        {"/r", {"/r"}},
        {"--book \"My Book\" 100%", {"--book", "My Book", "100%"}},
        {"a  \tb", {"a", "b"}},
        {"\"\"", {""}},
        {"x\"y z\"w", {"xy zw"}},
        {"\"open", {"open"}},
        {"\x83\x5C \"\x95\x5C\"", {"\x83\x5C", "\x95\x5C"}},
    };
    for (const auto& [text, arguments] : cases)
        EXPECT_EQ(SplitArguments(text), arguments) << text;
}

TEST_F(InstallStepsTest, QuotedGroupArgumentsReachTheProgramAsWritten)
{
    WriteSettings("[Install]\r\nTitle=カヴェル\r\nFolder=Kavel\r\n1=kavel\r\n"
                  "[Group]\r\n1=カヴェル,kavel,--book \"My Book\" 100%\r\n");
    WriteSource("setup.run", "s", 0755);
    WriteSource("kavel", "k", 0755);
    SetupState g = LoadedState();
    RunAllSteps(g);
    const std::string install = g.g_szInstallDir;
    // Exec keeps the quotes around My Book and doubles the percent.
    EXPECT_EQ(ReadBytes(dataHome + "/applications/カヴェル/カヴェル.desktop"),
              EntryText("カヴェル", install + "kavel --book \"My Book\" 100%%", install, kProgramCategories));
}

// Every entry the installation writes, into a folder whose name holds the
// characters that need care, is one that desktop-file-validate accepts
// without a word.
TEST_F(InstallStepsTest, EveryEntryPassesDesktopFileValidate)
{
    // The test is skipped where the validator is not installed.
    if (std::system("command -v desktop-file-validate >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "desktop-file-validate is missing (scripts/setup-deps installs it)";
    WriteSettings("[Install]\r\nTitle=カヴェル\r\nFolder=Kavel\r\n1=kavel\r\n2=kavel.html\r\n3=kavel.png\r\n"
                  "[Group]\r\n1=カヴェル,kavel,--book \"My Book\" 100%\r\n2=カヴェルのヘルプ,kavel.html\r\n");
    WriteSource("setup.run", "s", 0755);
    WriteSource("kavel", "k", 0755);
    WriteSource("kavel.html", "h");
    WriteSource("kavel.png", "p");
    SetupState g = LoadedState();
    // The install folder's name holds a percent sign, double quotes, a dollar sign, an apostrophe
    // and blanks.
    ASSERT_TRUE(ValidateInstallFolder(g, home + "/50% \"$x\" it's"));
    g.g_bDesktop = true;
    RunAllSteps(g);

    std::vector<std::string> entries;
    // Every .desktop file below the test's temporary folder is collected, and four are expected.
    for (const auto& file : fs::recursive_directory_iterator(temp.path()))
        if (file.path().extension() == ".desktop")
            entries.push_back(file.path().string());
    EXPECT_EQ(entries.size(), 4u);
    for (const std::string& entry : entries) {
        // The entry's path is wrapped in single quotes for the shell that popen runs.
        const std::string command = "desktop-file-validate '" + entry + "' 2>&1";
        FILE* validator = ::popen(command.c_str(), "r");
        ASSERT_NE(validator, nullptr);
        std::string output;
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, validator) != nullptr)
            output += buffer;
        // Acceptance means an exit status of 0 and no output at all, warnings included.
        EXPECT_EQ(::pclose(validator), 0) << entry;
        EXPECT_EQ(output, "") << ReadBytes(entry);
    }
}

TEST_F(InstallStepsTest, IconIsThePngNamedAfterTheTarget)
{
    const std::string folder = temp.path() + "/";
    WriteBytes(folder + "setup.png", "");
    WriteBytes(folder + "kavel.png", "");
    // The icon is the .png beside the target with its extension replaced or added, setup.run
    // giving setup.png; with no such file the result is empty.
    EXPECT_EQ(IconBeside(folder + "setup.run"), folder + "setup.png");
    EXPECT_EQ(IconBeside(folder + "kavel"), folder + "kavel.png");
    EXPECT_EQ(IconBeside(folder + "other"), "");
}

TEST_F(InstallStepsTest, FinishStartsTheProgramInTheInstallFolderAndOpensTheDocument)
{
    // A relative Open path is taken below the install folder with its backslash as a separator, an
    // absolute one is kept as it is, and without an Open line nothing is opened.
    const std::pair<std::string, std::string> cases[] = {
        {"Open=docs\\readme.txt\r\n", "docs/readme.txt"},
        {"Open=/usr/share/doc/x.html\r\n", "/usr/share/doc/x.html"},
        {"", ""},
    };
    for (const auto& [openLine, opened] : cases) {
        WriteSettings("[Install]\r\nTitle=T\r\nFolder=Kavel\r\n" + openLine + "1=bin\\kavel,kavel\r\n");
        SetupState g = LoadedState();
        launcher.starts.clear();
        shell.opened.clear();
        FinishInstall(g);
        const std::string install = home + "/.local/opt/Kavel/";
        // Entry 1 installs bin\kavel as kavel, and that file is started with no arguments and the
        // install folder as its working folder.
        EXPECT_EQ(launcher.starts, (std::vector<StartRecord>{{install + "kavel", {}, install}}));
        const std::string expected = opened.empty() || opened.starts_with('/') ? opened : install + opened;
        EXPECT_EQ(shell.opened, expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{expected});
    }

    WriteSettings("[Install]\r\nTitle=T\r\nFolder=Kavel\r\n");
    SetupState empty = LoadedState();
    launcher.starts.clear();
    FinishInstall(empty);
    // With no file lines, nothing is started.
    EXPECT_TRUE(launcher.starts.empty());
}

// Characters CP932 cannot hold ("✓", "😀") in the install folder, and a
// document name whose second byte is 0x5C ("表"): installed, started, opened,
// offered again to the next setup and removed, each under the real name.
TEST_F(InstallStepsTest, AnInstallFolderOutsideCp932WorksFromInstallToRemoval)
{
    WriteSettings("[Install]\r\nTitle=カヴェル\r\nFolder=Kavel\r\nOpen=doc\\表.txt\r\n"
                  "1=kavel\r\n2=doc\\表.txt\r\n[Group]\r\n1=カヴェル,kavel,/x\r\n");
    WriteSource("setup.run", "setup", 0755);
    WriteSource("kavel", "kavel", 0755);
    WriteSource("doc/表.txt", "document");
    SetupState g = LoadedState();
    const std::string install = home + "/アプリ/Kavel✓😀/";
    // The name keeps its characters as typed, and the stored folder gains one separator.
    ASSERT_TRUE(ValidateInstallFolder(g, home + "/アプリ/Kavel✓😀"));
    EXPECT_EQ(g.g_szInstallDir, install);
    g.g_bDesktop = true;
    RunAllSteps(g);
    FinishInstall(g);

    EXPECT_EQ(Listing(install), (std::vector<std::string>{"doc", "kavel", "setup.INF", "setup.run"}));
    EXPECT_EQ(ReadBytes(install + "doc/表.txt"), "document");
    EXPECT_EQ(ReadBytes(dataHome + "/applications/カヴェル/カヴェル.desktop"),
              EntryText("カヴェル", install + "kavel /x", install, kProgramCategories));
    EXPECT_EQ(ReadBytes(desktop + "/カヴェル.desktop"), EntryText("カヴェル", install + "kavel", install, kProgramCategories));
    EXPECT_EQ(launcher.starts, (std::vector<StartRecord>{{install + "kavel", {}, install}}));
    EXPECT_EQ(shell.opened, std::vector<std::string>{install + "doc/表.txt"});
    // A fresh load of the settings offers the same install folder again.
    EXPECT_EQ(LoadedState().g_szInstallDir, install);

    SetupState removing;
    SetSourcePath(removing, install + "setup.run");
    ASSERT_TRUE(LoadSettings(removing));
    removing.g_szInstallDir = removing.g_szSourceDir;
    EXPECT_TRUE(RemoveInstallation(removing));
    EXPECT_FALSE(fs::exists(install));
    // The removal also takes the アプリ level, which the installation made.
    EXPECT_FALSE(fs::exists(home + "/アプリ"));
    EXPECT_FALSE(fs::exists(desktop));
    EXPECT_FALSE(fs::exists(dataHome + "/applications"));
    EXPECT_FALSE(fs::exists(RegistryFilePath()));
    EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
}  // namespace kavel::setup::test
