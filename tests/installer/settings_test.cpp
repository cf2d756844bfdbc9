// The settings file, the command line and the paths they lead to.

#include "setup_fixture.h"

#include "installer/entry_check.h"
#include "installer/messages.h"
#include "installer/path_text.h"
#include "installer/registry_store.h"
#include "installer/settings.h"
#include "installer/system_folders.h"
#include "platform/cp932.h"

#include <filesystem>

namespace kavel::setup::test {
namespace {

namespace fs = std::filesystem;

// The mode comes from the first character after at most one leading slash: r in either case asks
// about removal, lowercase x removes, and anything else installs, as //r, -r and X show. After x,
// the rest of the line is the removal path, spaces included, and an x alone gives an empty path.
TEST(CommandLine, FirstCharacterAfterOneSlashChoosesTheMode)
{
    struct Case {
        std::vector<std::string> arguments;
        SetupMode mode;
        std::string removalPath;
    };
    const Case cases[] = {
        {{}, SetupMode::Install, ""},
        {{"/r"}, SetupMode::AskRemoval, ""},
        {{"R"}, SetupMode::AskRemoval, ""},
        {{"rest"}, SetupMode::AskRemoval, ""},
        {{"//r"}, SetupMode::Install, ""},
        {{"X", "/p"}, SetupMode::Install, ""},
        {{"-r"}, SetupMode::Install, ""},
        {{"x", "/home/u/My Apps/Kavel/setup.run"}, SetupMode::Remove, "/home/u/My Apps/Kavel/setup.run"},
        {{"/x", "/opt/k/setup.run"}, SetupMode::Remove, "/opt/k/setup.run"},
        {{"x /a b/setup.run"}, SetupMode::Remove, "/a b/setup.run"},
        {{"x"}, SetupMode::Remove, ""},
    };
    for (const Case& c : cases) {
        const CommandLine line = ParseCommandLine(JoinArguments(c.arguments));
        EXPECT_EQ(line.mode, c.mode) << JoinArguments(c.arguments);
        EXPECT_EQ(line.removalPath, c.removalPath) << JoinArguments(c.arguments);
    }
}

// The source folder keeps its trailing slash, and the settings path swaps the last three
// characters of the program's name for INF: setup.run gives setup.INF, and the two-character ab
// loses both to give INF.
TEST(SourcePath, SettingsFileIsTheOwnNameWithItsLastThreeCharactersReplaced)
{
    struct Case {
        std::string programPath, sourceDir, selfName, settingsPath;
    };
    const Case cases[] = {
        {"/a b/setup.run", "/a b/", "setup.run", "/a b/setup.INF"},
        {"/opt/k/SETUP.EXE", "/opt/k/", "SETUP.EXE", "/opt/k/SETUP.INF"},
        {"/opt/k/ab", "/opt/k/", "ab", "/opt/k/INF"},
    };
    for (const Case& c : cases) {
        SetupState g;
        SetSourcePath(g, c.programPath);
        EXPECT_EQ(g.g_szSourceDir, c.sourceDir);
        EXPECT_EQ(g.g_szSelfName, c.selfName);
        EXPECT_EQ(g.g_szSettingsPath.native(), c.settingsPath);
    }
}

// Empty input becomes the root slash, and a slash already at the end is not doubled.
TEST(PathText, AddBackslashEndsThePathInOneSlash)
{
    // In the CP932 cases the name ends in byte 0x5C, the trail byte of ソ and a backslash in ASCII;
    // a slash is still appended, so that byte is not taken as a separator.
    const std::pair<std::string, std::string> cases[] = {
        {"", "/"},
        {"/opt/k", "/opt/k/"},
        {"/opt/k/", "/opt/k/"},
        {"/opt/\x83\x5C", "/opt/\x83\x5C/"},    // ソ
        {"/opt/\x83\x5C/", "/opt/\x83\x5C/"},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(AddBackslash(path), expected) << path;
}

// A slash inside a title would split the name into folders, so it becomes an underscore.
TEST(PathText, SafeFileNamesStayInTheirFolder)
{
    EXPECT_EQ(SafeFileName(cp932::Literal("カヴェル/削除")), "カヴェル_削除");
}

class SettingsTest : public SetupTest {
protected:
    // Overwrites registry.ini with only the Kavel uninstall section and the given values, so each
    // case starts without the previous one's entry.
    void WriteUninstallEntry(std::string_view values)
    {
        std::filesystem::create_directories(configHome + "/kavel-setup");
        WriteBytes(configHome + "/kavel-setup/registry.ini",
                   "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kavel]\r\n"
                       + std::string(values));
    }
};

// A Folder without a leading backslash goes below ~/.local/opt, one with it below the home folder;
// backslashes become slashes, and the result ends in one. g_szFolder keeps the backslashes but
// drops the leading one, in CP932.
TEST_F(SettingsTest, InstallFolderIsProposedBelowTheProgramFolderOrTheHomeFolder)
{
    struct Case {
        std::string folder;  // UTF-8
        std::string installDir, uninstallKey;
    };
    const Case cases[] = {
        {"Kavel", home + "/.local/opt/Kavel/", "Kavel"},
        {"\\Kavel", home + "/Kavel/", "Kavel"},
        {"Tarvo\\Kavel", home + "/.local/opt/Tarvo/Kavel/", "Tarvo\\Kavel"},
        {"\\Tools\\ソ", home + "/Tools/ソ/", "Tools\\ソ"},
    };
    for (const Case& c : cases) {
        WriteSettings("[Install]\r\nTitle=カヴェル\r\nFolder=" + c.folder + "\r\n");
        const SetupState g = LoadedState();
        EXPECT_EQ(g.g_szInstallDir, c.installDir) << c.folder;
        EXPECT_EQ(g.g_szFolder, cp932::Literal(c.uninstallKey));
        EXPECT_EQ(g.g_szTitle, cp932::Literal("カヴェル"));
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

// An UninstallString, quoted or not, with or without /r after it, replaces the proposal with the
// folder of the program it names. With no UninstallString, a bare file name or an empty value, the
// proposal below ~/.local/opt stays.
TEST_F(SettingsTest, AnEarlierInstallationReplacesTheProposal)
{
    const std::string proposal = home + "/.local/opt/Kavel/";
    const std::pair<std::string, std::string> cases[] = {
        {"UninstallString=\"/srv/old/Kavel/setup.run\" /r\r\n", "/srv/old/Kavel/"},
        {"UninstallString=\"/srv/My Apps/Kavel/setup.run\" /r\r\n", "/srv/My Apps/Kavel/"},
        {"UninstallString=/srv/old/Kavel/setup.run /r\r\n", "/srv/old/Kavel/"},
        {"UninstallString=/srv/old/Kavel/setup.run\r\n", "/srv/old/Kavel/"},
        {"DisplayName=Kavel\r\n", proposal},
        {"UninstallString=setup.run /r\r\n", proposal},
        {"UninstallString=\r\n", proposal},
    };
    WriteSettings("[Install]\r\nTitle=カヴェル\r\nFolder=Kavel\r\n");
    for (const auto& [values, expected] : cases) {
        WriteUninstallEntry(values);
        EXPECT_EQ(LoadedState().g_szInstallDir, expected) << values;
    }
}

// The cases are a missing file, no Title, no Folder, a Folder that is only a backslash, and keys
// outside an [Install] section; each gives exactly one error with the default caption.
TEST_F(SettingsTest, MissingFileTitleOrFolderIsReportedAndRefused)
{
    const std::optional<std::string> cases[] = {
        std::nullopt,
        "[Install]\r\nFolder=Kavel\r\n",
        "[Install]\r\nTitle=カヴェル\r\n",
        "[Install]\r\nTitle=カヴェル\r\nFolder=\\\r\n",
        "[Other]\r\nTitle=カヴェル\r\nFolder=Kavel\r\n",
    };
    for (const auto& settings : cases) {
        // Removed first, so the nullopt case really has no settings file.
        std::filesystem::remove(source + "setup.INF");
        if (settings)
            WriteSettings(*settings);
        dialogs.messages.clear();
        // One Ok answer for the single error message each case shows.
        dialogs.nextAnswers = {MessageAnswer::Ok};
        SetupState g;
        SetSourcePath(g, source + "setup.run");
        EXPECT_FALSE(LoadSettings(g));
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, "設定ファイルが壊れているか、または見つかりません。");
        EXPECT_EQ(dialogs.messages[0].caption, kDefaultCaption);
        EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
    }
}

// Only the first character counts: 10 is resident, yes and 0 are not, and no TSR line means not
// resident.
TEST_F(SettingsTest, ResidentOnlyWhenTsrBeginsWithOne)
{
    const std::pair<std::string, bool> cases[] = {
        {"TSR=1\r\n", true}, {"TSR=10\r\n", true}, {"TSR=0\r\n", false}, {"TSR=yes\r\n", false}, {"", false},
    };
    for (const auto& [line, resident] : cases) {
        WriteSettings("[Install]\r\nTitle=T\r\nFolder=F\r\n" + line);
        EXPECT_EQ(LoadedState().g_bResident, resident) << line;
    }
}

// Entry 3 is missing, so 4=d is never counted. In [Group], 3=no comma has no comma and ends the
// count just as a missing entry would.
TEST_F(SettingsTest, EntryCountsStopAtTheFirstEmptyEntry)
{
    WriteSettings("[Install]\r\nTitle=T\r\nFolder=F\r\n1=a\r\n2=b\r\n4=d\r\n"
                  "[Group]\r\n1=A,a\r\n2=B,b,/r\r\n3=no comma\r\n4=D,d\r\n");
    const SetupState g = LoadedState();
    EXPECT_EQ(g.g_nFileCount, 2);
    EXPECT_EQ(g.g_nGroupCount, 2);
}

// Entry -1 is setup.run and 0 is setup.INF, both placed in the install folder. A W! or w! prefix
// targets the data home; S! and Q! target the system folder, where entries are not deletable; Wx
// without ! is an ordinary folder. Backslashes become slashes, a second name after the comma names
// the target, and g_nEntryBaseEnd marks where the base folder ends inside the target.
TEST_F(SettingsTest, EntriesResolveIntoTheInstallWindowsAndSystemFolders)
{
    WriteSettings("[Install]\r\nTitle=T\r\nFolder=Kavel\r\n"
                  "1=kavel\r\n"
                  "2=docs\\read me.txt,help\\readme.txt\r\n"
                  "3=a.dll,W!lib\\a.dll\r\n"
                  "4=b.dll,w!b.dll\r\n"
                  "5=c.dll,S!c.dll\r\n"
                  "6=d.dll,Q!d.dll\r\n"
                  "7=データ\\ソ\\e.txt\r\n"
                  "8=f.txt,Wx\\f.txt\r\n");
    SetupState g = LoadedState();
    const std::string install = home + "/.local/opt/Kavel/";
    const std::string system = dataHome + "/kavel-setup/system/";
    struct Case {
        int entry;
        bool deletable;
        std::string source, target, base;
    };
    const Case cases[] = {
        {-1, true, "setup.run", install + "setup.run", install},
        {0, true, "setup.INF", install + "setup.INF", install},
        {1, true, "kavel", install + "kavel", install},
        {2, true, "docs/read me.txt", install + "help/readme.txt", install},
        {3, true, "a.dll", dataHome + "/lib/a.dll", dataHome + "/"},
        {4, true, "b.dll", dataHome + "/b.dll", dataHome + "/"},
        {5, false, "c.dll", system + "c.dll", system},
        {6, false, "d.dll", system + "d.dll", system},
        {7, true, "データ/ソ/e.txt", install + "データ/ソ/e.txt", install},
        {8, true, "f.txt", install + "Wx/f.txt", install},
    };
    EXPECT_EQ(g.g_nFileCount, 8);
    for (const Case& c : cases) {
        EXPECT_EQ(ResolveFileEntry(g, c.entry), c.deletable) << c.entry;
        EXPECT_EQ(g.g_szEntryValue, c.source) << c.entry;
        EXPECT_EQ(g.g_szEntryTarget, c.target) << c.entry;
        // For entry 3 the base is dataHome plus one slash; the lib folder named in the entry is
        // not part of it.
        EXPECT_EQ(g.g_szEntryTarget.substr(0, g.g_nEntryBaseEnd), c.base) << c.entry;
    }
}

// An entry may not lead out of its folder, and Folder not above its own:
// such a file is refused before anything is copied or deleted, with a message
// that names the entry as written and says why.
TEST_F(SettingsTest, EntriesAndFoldersLeadingOutOfTheirFolderAreRefusedByName)
{
    // The three reasons, each after a word naming the faulty part: コピー先 is the copy target, コピー元
    // the copy source, and the third the shortcut's link target.
    const QString up = "に「..」があり、フォルダの外を指しています。";
    const QString absolute = "が「\\」か「/」で始まり、フォルダの外を指しています。";
    const QString noName = "がファイル名で終わっていません。";
    struct Case {
        std::string lines;  // after Title
        QString entry, reason;
    };
    const Case cases[] = {
        {"Folder=Kavel\r\n1=kavel\r\n2=kavel.html,..\\..\\..\\Documents\\important.txt\r\n",
         "[Install] 2=kavel.html,..\\..\\..\\Documents\\important.txt", "コピー先" + up},
        {"Folder=Kavel\r\n1=a.txt,docs\\..\\..\\a.txt\r\n", "[Install] 1=a.txt,docs\\..\\..\\a.txt", "コピー先" + up},
        {"Folder=Kavel\r\n1=a.txt,docs/../a.txt\r\n", "[Install] 1=a.txt,docs/../a.txt", "コピー先" + up},
        {"Folder=Kavel\r\n1=a.txt,W!..\\a.txt\r\n", "[Install] 1=a.txt,W!..\\a.txt", "コピー先" + up},
        {"Folder=Kavel\r\n1=a.txt,S!..\\..\\a.txt\r\n", "[Install] 1=a.txt,S!..\\..\\a.txt", "コピー先" + up},
        {"Folder=Kavel\r\n1=a.txt,/etc/a.txt\r\n", "[Install] 1=a.txt,/etc/a.txt", "コピー先" + absolute},
        {"Folder=Kavel\r\n1=a.txt , \\a.txt\r\n", "[Install] 1=a.txt , \\a.txt", "コピー先" + absolute},
        {"Folder=Kavel\r\n1=a.txt,.\r\n", "[Install] 1=a.txt,.", "コピー先" + noName},
        {"Folder=Kavel\r\n1=a.txt,\r\n", "[Install] 1=a.txt,", "コピー先" + noName},
        {"Folder=Kavel\r\n1=a.txt, w! \r\n", "[Install] 1=a.txt, w!", "コピー先" + noName},
        {"Folder=Kavel\r\n1=a.txt,docs\\\r\n", "[Install] 1=a.txt,docs\\", "コピー先" + noName},
        {"Folder=Kavel\r\n1=a.txt,docs\\.\r\n", "[Install] 1=a.txt,docs\\.", "コピー先" + noName},
        // Sources lead out of the folder setup.run is run from.
        {"Folder=Kavel\r\n1=kavel\r\n2=..\\outside.txt\r\n", "[Install] 2=..\\outside.txt", "コピー元" + up},
        {"Folder=Kavel\r\n1=..\\..\\home\\u\\.ssh\\id_rsa,kavel.key\r\n",
         "[Install] 1=..\\..\\home\\u\\.ssh\\id_rsa,kavel.key", "コピー元" + up},
        {"Folder=Kavel\r\n1=/etc/passwd,passwd\r\n", "[Install] 1=/etc/passwd,passwd", "コピー元" + absolute},
        {"Folder=Kavel\r\n1=\\etc\\passwd\r\n", "[Install] 1=\\etc\\passwd", "コピー元" + absolute},
        {"Folder=Kavel\r\n1=docs\\ ,a.txt\r\n", "[Install] 1=docs\\ ,a.txt", "コピー元" + noName},
        {"Folder=Kavel\r\n1=kavel\r\n[Group]\r\n1=シェル,..\\..\\..\\bin\\sh\r\n", "[Group] 1=シェル,..\\..\\..\\bin\\sh",
         "ショートカットのリンク先" + up},
        {"Folder=Kavel\r\n1=kavel\r\n[Group]\r\n1=シェル,/bin/sh\r\n", "[Group] 1=シェル,/bin/sh",
         "ショートカットのリンク先" + absolute},
        {"Folder=..\\Documents\r\n", "[Install] Folder=..\\Documents", "インストールフォルダ名に「.」か「..」があります。"},
        {"Folder=\\..\r\n", "[Install] Folder=\\..", "インストールフォルダ名に「.」か「..」があります。"},
        {"Folder=Kavel\\..\\..\r\n", "[Install] Folder=Kavel\\..\\..", "インストールフォルダ名に「.」か「..」があります。"},
        {"Folder=.\r\n", "[Install] Folder=.", "インストールフォルダ名に「.」か「..」があります。"},
        {"Folder=\\.\\Kavel\r\n", "[Install] Folder=\\.\\Kavel", "インストールフォルダ名に「.」か「..」があります。"},
    };
    // Each case loads from scratch and must fail with exactly one message.
    for (const Case& c : cases) {
        WriteSettings("[Install]\r\nTitle=カヴェル\r\n" + c.lines);
        dialogs.messages.clear();
        dialogs.nextAnswers = {MessageAnswer::Ok};
        SetupState g;
        SetSourcePath(g, source + "setup.run");
        EXPECT_FALSE(LoadSettings(g)) << c.lines;
        ASSERT_EQ(dialogs.messages.size(), 1u) << c.lines;
        EXPECT_EQ(dialogs.messages[0].text, "設定ファイル setup.INF の " + c.entry + " は使用できません。\n" + c.reason);
        EXPECT_EQ(dialogs.messages[0].caption, kDefaultCaption);
        EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
    }
}

// Blanks beside a comma or at either end belong to no name; blanks inside
// a name stay.
TEST_F(SettingsTest, EntryNamesLoseTheBlanksAroundThem)
{
    // Blanks and tabs around commas and at the ends go, as do quotes around a name and the blanks
    // inside them; blanks after S! go too, while the blank in read me.txt stays. Group arguments
    // are trimmed as a whole, keeping the blank between /r and x.
    WriteSettings("[Install]\r\nTitle=T\r\nFolder=Kavel\r\n"
                  "1=kavel.html , help\\kavel.html\r\n"
                  "2=a.dll\t,\tW!lib\\a.dll\r\n"
                  "3=b.dll ,S! tarvo\\b.dll\r\n"
                  "4=\"  read me.txt \"\r\n"
                  "5=docs\\read me.txt ,  help\\read me.txt\r\n"
                  "[Group]\r\n1= カヴェル , kavel , /r x \r\n2=カヴェルのヘルプ\t,help\\kavel.html\r\n");
    SetupState g = LoadedState();
    const std::string install = home + "/.local/opt/Kavel/";
    const std::string system = dataHome + "/kavel-setup/system/";
    struct Case {
        int entry;
        std::string source, target;
    };
    const Case cases[] = {
        {1, "kavel.html", install + "help/kavel.html"},
        {2, "a.dll", dataHome + "/lib/a.dll"},
        {3, "b.dll", system + "tarvo/b.dll"},
        {4, "read me.txt", install + "read me.txt"},
        {5, "docs/read me.txt", install + "help/read me.txt"},
    };
    EXPECT_EQ(g.g_nFileCount, 5);
    for (const Case& c : cases) {
        ResolveFileEntry(g, c.entry);
        EXPECT_EQ(g.g_szEntryValue, c.source) << c.entry;
        EXPECT_EQ(g.g_szEntryTarget, c.target) << c.entry;
    }
    ResolveGroupEntry(g, 1);
    EXPECT_EQ(g.g_szEntryValue, cp932::Literal("カヴェル"));
    EXPECT_EQ(g.g_szEntryTarget, install + "kavel");
    EXPECT_EQ(g.g_szEntryArguments, "/r x");
    ResolveGroupEntry(g, 2);
    EXPECT_EQ(g.g_szEntryValue, cp932::Literal("カヴェルのヘルプ"));
    EXPECT_EQ(g.g_szEntryTarget, install + "help/kavel.html");
    EXPECT_TRUE(dialogs.messages.empty());
}

// The media may hold links: one to a file beside setup.run is copied, one
// that leads out of its folder is refused before the wizard makes anything.
TEST_F(SettingsTest, SourcesLinkedOutOfTheSourceFolderAreRefused)
{
    const std::string outside = temp.File("outside");
    fs::create_directories(outside);
    WriteBytes(outside + "/secret.txt", "secret");
    WriteSource("kavel", "k", 0755);
    fs::create_directories(source + "docs");
    // An absolute link to a file outside the source folder.
    fs::create_symlink(outside + "/secret.txt", source + "secret.txt");
    // A link to the outside folder itself, so a path through it leads outside.
    fs::create_symlink(outside, source + "shared");
    // A relative link to kavel one level up, which stays inside the source folder.
    fs::create_symlink("../kavel", source + "docs/kavel");
    // A relative link that climbs out of the source folder to the outside file.
    fs::create_symlink("../../outside/secret.txt", source + "docs/relative.txt");
    // This dangling link and the following self-link resolve to nothing outside.
    fs::create_symlink(temp.File("nothing-here"), source + "dangling.txt");
    fs::create_symlink(source + "loop", source + "loop");

    const QString link = "コピー元がシンボリックリンクで、セットアップのフォルダの外を指しています。";
    struct Case {
        std::string entry;
        QString refusal;  // empty when accepted
    };
    // A link in any folder of the path counts, so shared\secret.txt is refused though its own name
    // is plain. Missing, dangling and looping sources pass, since nothing outside is reached; the
    // check does not require a source to exist.
    const Case cases[] = {
        {"kavel", ""},
        {"docs\\kavel,kavel2", ""},
        {"missing.txt", ""},
        {"dangling.txt", ""},
        {"loop", ""},
        {"secret.txt", link},
        {"shared\\secret.txt , secret.txt", link},
        {"docs\\relative.txt", link},
    };
    for (const Case& c : cases) {
        WriteSettings("[Install]\r\nTitle=T\r\nFolder=Kavel\r\n1=kavel\r\n2=" + c.entry + "\r\n");
        dialogs.messages.clear();
        // An Ok answer is queued only where a refusal message is expected.
        if (!c.refusal.isEmpty())
            dialogs.nextAnswers = {MessageAnswer::Ok};
        SetupState g = LoadedState();
        EXPECT_EQ(SourcesStayInsideSourceFolder(g), c.refusal.isEmpty()) << c.entry;
        // The message quotes the entry exactly as written, blanks around the comma included.
        EXPECT_EQ(MessageTexts(), c.refusal.isEmpty() ? std::vector<QString>{}
                                                       : std::vector<QString>{"設定ファイル setup.INF の [Install] 2="
                                                                              + QString::fromStdString(c.entry)
                                                                              + " は使用できません。\n" + c.refusal})
            << c.entry;
    }
}

// Names that merely contain dots, such as Kavel.., ..b, ... and b..txt, are accepted, and a .
// component in an entry is allowed and kept in the target. Folder may hold Kavel.., but, as the
// refusal test shows, not a . component.
TEST_F(SettingsTest, EntriesInsideTheirBaseAreAccepted)
{
    WriteSettings("[Install]\r\nTitle=T\r\nFolder=\\Tools\\Kavel..\\x\r\n"
                  "1=docs\\.\\a.txt\r\n2=b.txt,..b\\...\\b..txt\r\n3=c.txt,W!.\\c.txt\r\n"
                  "[Group]\r\n1=Doc,docs\\.\\a.txt\r\n");
    SetupState g = LoadedState();
    const std::string install = home + "/Tools/Kavel../x/";
    EXPECT_EQ(g.g_szInstallDir, install);
    const std::pair<int, std::string> cases[] = {
        {1, install + "docs/./a.txt"}, {2, install + "..b/.../b..txt"}, {3, dataHome + "/./c.txt"},
    };
    for (const auto& [entry, target] : cases) {
        ResolveFileEntry(g, entry);
        EXPECT_EQ(g.g_szEntryTarget, target);
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

// Absolute wins over .. in /../a; an empty name, . and a path ending in / or /. have no file name,
// while a . in the middle is fine.
TEST(PathText, ARelativeNameStaysInsideItsBaseOnlyAsAName)
{
    const std::pair<std::string_view, NameFault> cases[] = {
        {"a.txt", NameFault::None},        {"docs/a.txt", NameFault::None},   {"docs/./a.txt", NameFault::None},
        {"..a/b..", NameFault::None},      {"", NameFault::NoFileName},       {".", NameFault::NoFileName},
        {"docs/", NameFault::NoFileName},  {"docs/.", NameFault::NoFileName}, {"..", NameFault::LeadsUp},
        {"../a", NameFault::LeadsUp},      {"a/../b", NameFault::LeadsUp},    {"a/..", NameFault::LeadsUp},
        {"/etc/passwd", NameFault::Absolute}, {"/../a", NameFault::Absolute},
    };
    for (const auto& [relative, fault] : cases)
        EXPECT_EQ(FaultOfRelativeName(relative), fault) << relative;
}

// A group entry gives the shortcut's name, a target relative to the install folder and optional
// arguments after a second comma; a missing entry leaves the name empty.
TEST_F(SettingsTest, GroupEntriesGiveNameTargetAndArguments)
{
    WriteSettings("[Install]\r\nTitle=T\r\nFolder=Kavel\r\n"
                  "[Group]\r\n1=カヴェル,kavel\r\n2=カヴェルの削除,setup.run,/r x\r\n");
    SetupState g = LoadedState();
    const std::string install = home + "/.local/opt/Kavel/";
    ResolveGroupEntry(g, 1);
    EXPECT_EQ(g.g_szEntryValue, cp932::Literal("カヴェル"));
    EXPECT_EQ(g.g_szEntryTarget, install + "kavel");
    EXPECT_EQ(g.g_szEntryArguments, "");
    ResolveGroupEntry(g, 2);
    EXPECT_EQ(g.g_szEntryValue, cp932::Literal("カヴェルの削除"));
    EXPECT_EQ(g.g_szEntryTarget, install + "setup.run");
    EXPECT_EQ(g.g_szEntryArguments, "/r x");
    ResolveGroupEntry(g, 3);
    EXPECT_EQ(g.g_szEntryValue, "");
}

// Linux stand-ins for the Windows folders, from the environment or the XDG
// defaults.
TEST_F(SettingsTest, FoldersFollowTheXdgVariablesAndTheirDefaults)
{
    // With the fixture's variables, the data home doubles as the Windows directory and holds
    // kavel-setup/system, and the shell folder values map to XDG places.
    EXPECT_EQ(WindowsDirectory().native(), dataHome);
    EXPECT_EQ(SystemDirectory().native(), dataHome + "/kavel-setup/system");
    EXPECT_EQ(ReadRegistryValue(RegistryRoot::CurrentUser, kShellFoldersKey, "Programs"), dataHome + "/applications");
    EXPECT_EQ(ReadRegistryValue(RegistryRoot::CurrentUser, kShellFoldersKey, "Startup"), configHome + "/autostart");
    EXPECT_EQ(ReadRegistryValue(RegistryRoot::CurrentUser, kShellFoldersKey, "Desktop"), desktop);
    EXPECT_EQ(RegistryFilePath().native(), configHome + "/kavel-setup/registry.ini");

    // With XDG_DATA_HOME unset and XDG_CONFIG_HOME relative, both fall back to their defaults
    // under the home folder, so a relative value is ignored; the value name programs also matches
    // in lower case.
    environment.Set("XDG_DATA_HOME", std::nullopt);
    environment.Set("XDG_CONFIG_HOME", "relative/config");
    environment.Set("XDG_DESKTOP_DIR", std::nullopt);
    EXPECT_EQ(ReadRegistryValue(RegistryRoot::CurrentUser, kShellFoldersKey, "programs"),
              home + "/.local/share/applications");
    EXPECT_EQ(SystemDirectory().native(), home + "/.local/share/kavel-setup/system");
    EXPECT_EQ(StartupFolder().native(), home + "/.config/autostart");
    // Without XDG_DESKTOP_DIR and without user-dirs.dirs, the desktop is ~/Desktop.
    EXPECT_EQ(DesktopFolder().native(), home + "/Desktop");
    EXPECT_EQ(ProgramFilesFolder().native(), home + "/.local/opt");

    std::filesystem::create_directories(home + "/.config");
    // A user-dirs.dirs in the default config folder then supplies the desktop, with $HOME
    // expanded.
    WriteBytes(home + "/.config/user-dirs.dirs", "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    EXPECT_EQ(DesktopFolder().native(), home + "/Schreibtisch");

    // Even without HOME, the home folder is an absolute path.
    environment.Set("HOME", std::nullopt);
    EXPECT_TRUE(HomeFolder().native().starts_with('/'));
}

// Only an uncommented XDG_DESKTOP_DIR line with a quoted value counts; leading blanks and CRLF are
// tolerated, and a trailing slash is dropped. $HOMEX is not expanded, and it and the unquoted
// relative value both give an empty path, meaning no desktop was found.
TEST(UserDirs, DesktopLineIsReadWithHomeExpanded)
{
    const std::pair<std::string, std::string> cases[] = {
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", "/h/Desktop"},
        {"XDG_DOWNLOAD_DIR=\"$HOME/x\"\nXDG_DESKTOP_DIR=\"/srv/desk/\"\n", "/srv/desk"},
        {"  XDG_DESKTOP_DIR=\"$HOME/デスクトップ\"\r\n", "/h/デスクトップ"},
        {"# XDG_DESKTOP_DIR=\"/no\"\n", ""},
        {"XDG_DESKTOP_DIR=\"$HOMEX/no\"\n", ""},
        {"XDG_DESKTOP_DIR=relative\n", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(DesktopFolderFromUserDirs(text, "/h").native(), expected) << text;
}

// Each key is a [root\subkey] section followed by name=value lines with CRLF endings.
TEST_F(SettingsTest, RegistryKeysAreSectionsAndTreesGoWithTheirSubkeysOnly)
{
    const std::pair<std::string_view, std::string_view> values[] = {{"DisplayName", "カヴェル"}, {"UninstallString", "x"}};
    ASSERT_TRUE(WriteRegistryValues(RegistryRoot::LocalMachine, std::string(kUninstallKey) + "Kavel", values));
    EXPECT_EQ(ReadBytes(RegistryFilePath()),
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kavel]\r\n"
              "DisplayName=カヴェル\r\nUninstallString=x\r\n");

    WriteBytes(RegistryFilePath(), "[HKEY_CURRENT_USER\\Software\\Tarvo]\r\na=1\r\n"
                                   "[hkey_current_user\\software\\tarvo\\kavel\\Settings]\r\nb=2\r\n"
                                   "[HKEY_CURRENT_USER\\Software\\Tarvo2]\r\nc=3\r\n"
                                   "[HKEY_LOCAL_MACHINE\\Software\\Tarvo]\r\nd=4\r\n");
    // Drops the key and its subkeys, matching the lower-case section too, but leaves Tarvo2, whose
    // name only starts the same, and the same path under another root.
    DeleteRegTree(RegistryRoot::CurrentUser, "Software\\Tarvo");
    EXPECT_EQ(ReadBytes(RegistryFilePath()), "[HKEY_CURRENT_USER\\Software\\Tarvo2]\r\nc=3\r\n"
                                             "[HKEY_LOCAL_MACHINE\\Software\\Tarvo]\r\nd=4\r\n");
}

// Of the texts tried, only an upper-case root name followed by a backslash and a non-empty subkey
// parses. HKEY_USERS, lower case, a bare root, an empty subkey, a longer root name and a forward
// slash are refused, though DeleteRegTree matches sections in any case.
TEST(RegistryKey, OnlyTheThreeRootsWithASubkeyAreKeys)
{
    const auto key = ParseRegistryKey("HKEY_CLASSES_ROOT\\.kvl");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->root, RegistryRoot::ClassesRoot);
    EXPECT_EQ(key->subkey, ".kvl");
    for (const char* text : {"HKEY_USERS\\x", "hkey_current_user\\x", "HKEY_CURRENT_USER", "HKEY_CURRENT_USER\\",
                             "HKEY_CURRENT_USERS\\x", "HKEY_LOCAL_MACHINE/x"})
        EXPECT_FALSE(ParseRegistryKey(text)) << text;
}

}  // namespace
}  // namespace kavel::setup::test
