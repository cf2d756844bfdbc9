// Copying the listed files into place.

#include "setup_fixture.h"

#include "installer/file_copy.h"
#include "installer/messages.h"
#include "installer/settings.h"

#include <filesystem>
#include <sys/stat.h>

namespace kavel::setup::test {
namespace {

namespace fs = std::filesystem;

// Each test gets a fresh fixture: the constructor writes the settings, loads them and makes the
// install folder, so Copy(n) acts on the nth line of the [Install] section.
class CopyTest : public SetupTest {
protected:
    CopyTest()
    {
        WriteSettings("[Install]\r\nTitle=T\r\nFolder=Kavel\r\n"
                      "1=kavel\r\n"
                      "2=docs\\readme.txt,help\\en\\readme.txt\r\n"
                      "3=missing.txt\r\n"
                      "4=lib.so,S!tarvo\\lib.so\r\n"
                      "5=gone.txt,docs\\sub\\gone.txt\r\n"
                      "6=folder,docs\\sub\\folder\r\n"
                      "7=pipe,docs\\sub\\pipe\r\n"
                      "8=lib.so,W!tarvo\\lib.so\r\n");
        g = LoadedState();
        install = g.g_szInstallDir;
        // install ends in a separator, so names are appended to it without one; the folder is made
        // here so the copies have somewhere to land.
        fs::create_directories(install);
    }

    // CopyEntryFile takes the file to copy from g, so ResolveFileEntry must run first; the result
    // is whether the copy succeeded.
    bool Copy(int entry)
    {
        ResolveFileEntry(g, entry);
        return CopyEntryFile(g);
    }

    SetupState g;
    std::string install;
};

TEST_F(CopyTest, SubFoldersBelowTheBaseAreMadeAndAnOldFileIsReplaced)
{
    WriteSource("docs/readme.txt", "new", 0644);
    fs::create_directories(install + "help/en");
    // The old file is read-only and longer than the new one: it must be replaced whole, with none
    // of its bytes left past "new" and no other file left beside it.
    WriteBytes(install + "help/en/readme.txt", "old and longer");
    ::chmod((install + "help/en/readme.txt").c_str(), 0444);

    EXPECT_TRUE(Copy(2));
    EXPECT_EQ(ReadBytes(install + "help/en/readme.txt"), "new");
    EXPECT_EQ(Listing(install + "help/en"), std::vector<std::string>{"readme.txt"});
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(CopyTest, TheCopyIsWritableByItsOwnerKeepsExecuteAndNotOthersWrite)
{
    // Source mode, then the mode expected once installed: owner write is added (0444 gives 0644,
    // 0555 gives 0755), group and others lose write (0775 gives 0755, 0666 gives 0644), execute
    // bits stay, the set-user-ID bit of 04755 goes, and 0600 gains no read for others.
    const std::pair<unsigned, unsigned> cases[] = {
        {0444, 0644}, {0555, 0755}, {0775, 0755}, {0600, 0600}, {04755, 0755}, {0666, 0644},
    };
    // Each round copies over the file the round before installed, so the mode has to come from the
    // source and not from what is already in place.
    for (const auto& [sourceMode, installedMode] : cases) {
        WriteSource("kavel", "program", sourceMode);
        EXPECT_TRUE(Copy(1));
        EXPECT_EQ(ModeOf(install + "kavel"), installedMode) << std::oct << sourceMode;
    }
}

TEST_F(CopyTest, SystemDirectoryIsMadeWhenMissing)
{
    WriteSource("lib.so", "library");
    EXPECT_TRUE(Copy(4));
    // The system and tarvo levels do not exist beforehand and are made by the copy.
    EXPECT_EQ(ReadBytes(dataHome + "/kavel-setup/system/tarvo/lib.so"), "library");
}

TEST_F(CopyTest, AMissingSourceAndAProgramInUseAreReported)
{
    // One Ok is queued for the error box the failure shows.
    dialogs.nextAnswers = {MessageAnswer::Ok};
    EXPECT_FALSE(Copy(3));
    EXPECT_EQ(MessageTexts(), std::vector<QString>{"missing.txt のコピーに失敗しました。"});
    EXPECT_EQ(dialogs.messages[0].caption, kDefaultCaption);
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);

    dialogs.messages.clear();
    // A real executable is put in place so RunningProgram can keep it running through the inner
    // block, during which the copy must fail.
    fs::copy_file(StandInProgram(), install + "kavel");
    const std::string before = ReadBytes(install + "kavel");
    WriteSource("kavel", "new program", 0755);
    dialogs.nextAnswers = {MessageAnswer::Ok};
    {
        RunningProgram running(install + "kavel");
        EXPECT_FALSE(Copy(1));
    }
    EXPECT_EQ(MessageTexts(), std::vector<QString>{PathToQString(install) + "kavel は他で使用中のため上書きできません。"});
    EXPECT_EQ(ReadBytes(install + "kavel"), before);
    // The old program stays byte for byte, and no work file is left beside it.
    EXPECT_EQ(Listing(install), std::vector<std::string>{"kavel"});
}

// The source is looked at before the destination's folders are made: one
// that is missing, a folder or a pipe is reported and leaves no folder, and
// a pipe is not waited for.
TEST_F(CopyTest, ASourceThatCannotBeCopiedLeavesNoFolder)
{
    fs::create_directories(source + "folder");
    ASSERT_EQ(::mkfifo((source + "pipe").c_str(), 0644), 0);
    // Entry 8's lib.so is never written in this test, so its "W!" destination fails the same way
    // as entry 5's missing file.
    const std::pair<int, QString> cases[] = {
        {5, "gone.txt"}, {6, "folder"}, {7, "pipe"}, {8, "lib.so"},
    };
    for (const auto& [entry, name] : cases) {
        dialogs.messages.clear();
        dialogs.nextAnswers = {MessageAnswer::Ok};
        EXPECT_FALSE(Copy(entry)) << entry;
        EXPECT_EQ(MessageTexts(), std::vector<QString>{name + " のコピーに失敗しました。"}) << entry;
    }
    // None of the four failures may leave a level such as docs/sub or tarvo behind.
    EXPECT_EQ(Listing(install), std::vector<std::string>{});
    EXPECT_EQ(Listing(dataHome), std::vector<std::string>{});
}

// The installed setup program run again over its own folder: its files are
// already in place, and the running program is no obstacle.
TEST_F(CopyTest, AFileCopiedOntoItselfIsLeftAlone)
{
    fs::copy_file(StandInProgram(), install + "setup.run");
    const std::string before = ReadBytes(install + "setup.run");
    // With the source folder set to the install folder, the file copied for entry -1 is both
    // source and destination.
    g.g_szSourceDir = install;
    {
        RunningProgram running(install + "setup.run");
        EXPECT_TRUE(Copy(-1));
    }
    EXPECT_EQ(ReadBytes(install + "setup.run"), before);
    EXPECT_EQ(Listing(install), std::vector<std::string>{"setup.run"});
    EXPECT_TRUE(dialogs.messages.empty());
}

// A link at the destination is replaced by the file; what it pointed to
// stays as it was.
TEST_F(CopyTest, ALinkAtTheDestinationIsReplacedNotFollowed)
{
    const std::string outside = temp.File("outside.txt");
    WriteBytes(outside, "keep");
    // The destination is a symbolic link to a file outside the install folder.
    fs::create_symlink(outside, install + "kavel");
    WriteSource("kavel", "program", 0755);
    EXPECT_TRUE(Copy(1));
    EXPECT_FALSE(fs::is_symlink(install + "kavel"));
    EXPECT_EQ(ReadBytes(install + "kavel"), "program");
    EXPECT_EQ(ReadBytes(outside), "keep");
}

}  // namespace
}  // namespace kavel::setup::test
