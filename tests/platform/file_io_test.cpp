/*
 * Tests file reading and atomic replacement on a real temporary folder. ReadWholeFile and
 * ReadUserFile are checked for what they return on missing, oversized and non-regular paths.
 * AtomicFileWriter and ReplaceFileAtomically are checked for keeping permissions, following the
 * umask, leaving the old file and no temporary behind on failure, and writing through links to
 * their final target. A forked child that exits before commit plants the temporaries that
 * RemoveStaleTemporaryFiles must clear. The FileError tests pin the Japanese reasons shown for
 * common errno values.
 */
#include "platform/file_io.h"

#include "platform/file_error.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace kavel {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// Hidden entries count too, so a temporary left beside the target shows up as an extra entry.
std::size_t EntriesIn(const std::string& folder)
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}

// Keeps only the permission, setuid/setgid and sticky bits; a path stat cannot read gives 0,
// because info starts zeroed.
mode_t ModeOf(const std::string& path)
{
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

TEST(ReadWholeFile, GivesEveryByteOrNothing)
{
    TempFolder folder;
    // A NUL, CR LF and a character with a 0x5C trail byte make the comparison show that the read
    // is byte-exact.
    const std::string bytes("a\0\r\n\x83\x5C", 6);
    WriteBytes(folder.File("f"), bytes);
    EXPECT_EQ(ReadWholeFile(folder.File("f")), bytes);
    EXPECT_EQ(ReadWholeFile(folder.File("missing")), std::nullopt);
    // A folder gives nullopt too, not an empty string.
    EXPECT_EQ(ReadWholeFile(folder.path()), std::nullopt);
}

TEST(ReadUserFile, ReadsRegularFilesWithinTheLimitAndNothingElse)
{
    const test::TempFolder folder;
    const std::string file = folder.File("a.csv");
    test::WriteBytes(file, "12345");
    const std::string fifo = folder.File("fifo");
    // A blocking open for reading of a FIFO with no writer waits for one to appear, so this case
    // also shows the refusal comes without blocking.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    using Outcome = UserFileRead::Outcome;
    struct Case {
        const char* what;
        std::string path;
        std::uintmax_t limit;
        Outcome outcome;
        std::string bytes;
        int error;
    };
    // The limit is inclusive: five bytes pass at 5 and are TooLarge at 4. Only Failed carries an
    // errno; every other refusal leaves error at 0 and bytes empty.
    const Case cases[] = {
        {"a file of the limit", file, 5, Outcome::Read, "12345", 0},
        {"a file past it", file, 4, Outcome::TooLarge, "", 0},
        {"a FIFO without a writer", fifo, 100, Outcome::NotRegular, "", 0},
        {"a device", "/dev/zero", 100, Outcome::NotRegular, "", 0},
        {"a folder", folder.path(), 100, Outcome::NotRegular, "", 0},
        {"no file", folder.File("missing"), 100, Outcome::Failed, "", ENOENT},
    };
    for (const Case& c : cases) {
        const UserFileRead read = ReadUserFile(c.path, c.limit);
        EXPECT_EQ(read.outcome, c.outcome) << c.what;
        EXPECT_EQ(read.bytes, c.bytes) << c.what;
        EXPECT_EQ(read.error, c.error) << c.what;
    }
}

TEST(AtomicFileWriter, ReplacesTheFileAndKeepsItsPermissions)
{
    TempFolder folder;
    const std::string path = folder.File("kavel.dat");
    WriteBytes(path, "old");
    ::chmod(path.c_str(), 0640);

    ReplaceFileAtomically(path, std::string(200000, 'x'));

    EXPECT_EQ(ReadBytes(path), std::string(200000, 'x'));
    EXPECT_EQ(ModeOf(path), 0640u);
    // One entry means no temporary stayed beside the replaced file.
    EXPECT_EQ(EntriesIn(folder.path()), 1u);
}

TEST(AtomicFileWriter, NewFileFollowsTheUmask)
{
    TempFolder folder;
    // The expected 0644 is 0666 masked by 022. The previous mask is restored at once so that later
    // tests are not affected.
    const mode_t previous = ::umask(022);
    ReplaceFileAtomically(folder.File("new"), "x");
    ::umask(previous);
    EXPECT_EQ(ModeOf(folder.File("new")), 0644u);
}

TEST(AtomicFileWriter, FailureMidwayLeavesTheOldFileAndNoTemporaryFile)
{
    TempFolder folder;
    const std::string path = folder.File("kavel.dat");
    WriteBytes(path, "old contents");

    try {
        // With this limit in force only for the try block, the 300000-byte write must fail partway
        // through.
        test::ScopedFileSizeLimit limit(1000);
        ReplaceFileAtomically(path, std::string(300000, 'n'));
        FAIL() << "the write should fail";
    } catch (const FileError& error) {
        // The error names the path the caller gave, not the temporary's.
        EXPECT_EQ(error.path().native(), path);
        EXPECT_FALSE(error.reason().empty());
    }
    EXPECT_EQ(ReadBytes(path), "old contents");
    EXPECT_EQ(EntriesIn(folder.path()), 1u);
}

TEST(AtomicFileWriter, RefusesAReadOnlyFile)
{
    TempFolder folder;
    const std::string path = folder.File("kavel.dat");
    WriteBytes(path, "old");
    ::chmod(path.c_str(), 0444);
    // Renaming over a 0444 file would succeed in a writable folder, so this refusal has to come
    // from a check of the target itself.
    EXPECT_THROW(ReplaceFileAtomically(path, "new"), FileError);
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_EQ(EntriesIn(folder.path()), 1u);
}

TEST(AtomicFileWriter, WithoutCommitNothingChanges)
{
    TempFolder folder;
    const std::string path = folder.File("f");
    WriteBytes(path, "old");
    {
        // Destroying the writer without Commit must discard the written bytes and remove its
        // temporary.
        AtomicFileWriter writer(path);
        writer.Write("new");
    }
    EXPECT_EQ(ReadBytes(path), "old");
    EXPECT_EQ(EntriesIn(folder.path()), 1u);
}

TEST(AtomicFileWriter, MissingFolderRaisesAFileErrorNamingThePath)
{
    TempFolder folder;
    const std::string path = folder.File("no/such/kavel.dat");
    try {
        ReplaceFileAtomically(path, "x");
        FAIL() << "the write should fail";
    } catch (const FileError& error) {
        EXPECT_EQ(error.path().native(), path);
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos);
    }
}

}  // namespace
}  // namespace kavel

namespace kavel {
namespace {

using test::TempFolder;
using test::NamesIn;
using test::WriteBytes;

// Reads the link's own text, so the check can tell whether the link itself was rewritten.
std::string LinkTextOf(const std::string& path)
{
    return std::filesystem::read_symlink(path).string();
}

TEST(AtomicFileWriter, ReplacesTheFinalTargetOfALinkAndKeepsTheLink)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // link name, link text
        std::string target;                                     // below the folder
        bool targetExists;
    };
    const Case cases[] = {
        {"relative link into another folder", {{"kavel.dat", "sync/book.dat"}}, "sync/book.dat", true},
        {"absolute link", {{"kavel.dat", "@/sync/book.dat"}}, "sync/book.dat", true},
        {"chain of links through two folders",
         {{"kavel.dat", "mid/hop"}, {"mid/hop", "../sync/book.dat"}}, "sync/book.dat", true},
        {"dangling link creates its target", {{"kavel.dat", "sync/book.dat"}}, "sync/book.dat", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        std::filesystem::create_directory(folder.File("sync"));
        std::filesystem::create_directory(folder.File("mid"));
        if (c.targetExists) {
            WriteBytes(folder.File(c.target), "old");
            ::chmod(folder.File(c.target).c_str(), 0640);
        }
        for (const auto& [name, text] : c.links) {
            // "@/sync/book.dat" becomes the folder path followed by /sync/book.dat; other texts
            // stay relative to the link's folder.
            const std::string resolved = text.front() == '@' ? folder.path() + text.substr(1) : text;
            std::filesystem::create_symlink(resolved, folder.File(name));
        }
        const std::string link = folder.File("kavel.dat");
        const std::string textBefore = LinkTextOf(link);

        ReplaceFileAtomically(link, "new");

        EXPECT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(LinkTextOf(link), textBefore);
        EXPECT_EQ(ReadBytes(folder.File(c.target)), "new");
        if (c.targetExists) {
            // A dangling target has no earlier mode, so its mode is checked only when the target
            // existed.
            EXPECT_EQ(ModeOf(folder.File(c.target)), 0640u);
        }
        // Only book.dat in sync means the temporary was renamed into place in the target's folder
        // and left nothing else there.
        EXPECT_EQ(NamesIn(folder.File("sync")), std::vector<std::string>{"book.dat"});
        EXPECT_TRUE(std::filesystem::equivalent(FinalLinkTarget(link), folder.File(c.target)));
    }
}

TEST(AtomicFileWriter, ALinkLoopIsRefusedNamingTheLink)
{
    TempFolder folder;
    std::filesystem::create_symlink("b", folder.File("a"));
    std::filesystem::create_symlink("a", folder.File("b"));
    try {
        ReplaceFileAtomically(folder.File("a"), "x");
        FAIL() << "a loop of links cannot be written through";
    } catch (const FileError& error) {
        // The error names the link that was passed in, not the hop where the loop showed.
        EXPECT_EQ(error.path().native(), folder.File("a"));
    }
    EXPECT_TRUE(std::filesystem::is_symlink(folder.File("a")));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.File("b")));
}

// Leaves the temporary file of a writer behind, as a process killed before
// its commit does.
void LeaveTemporaryFileOf(const std::string& path)
{
    // The child leaves with _exit, which runs no destructors, so the writer's temporary stays as a
    // kill would leave it; waitpid makes sure it exists before the caller looks.
    const pid_t child = ::fork();
    if (child == 0) {
        AtomicFileWriter writer(path);
        writer.Write("half");
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
}

TEST(RemoveStaleTemporaryFiles, RemovesTheWritersLeftoversAndNothingElse)
{
    TempFolder folder;
    WriteBytes(folder.File("kavel.dat"), "data");
    LeaveTemporaryFileOf(folder.File("kavel.dat"));
    LeaveTemporaryFileOf(folder.File("kavel.ini"));
    // kavel.dat plus one temporary per writer; the ini writer leaves a temporary even though
    // kavel.ini itself was never created.
    ASSERT_EQ(EntriesIn(folder.path()), 3u);
    // Each name resembles a writer temporary but differs in its leading dot, base name, suffix
    // length or characters, and all must survive, as must the matching folder. kavel.dat is listed
    // only so that the expected names are complete.
    const std::vector<std::string> foreign = {
        ".kavel.dat.backup",
        ".kavel.dat.kavel-saving-abc",
        ".kavel.dat.kavel-saving-ab_def",
        ".kavel.dat.kavel-saving-abcdefg",
        ".kavel-saving-abcdef",
        "kavel.dat",
        "kavel.dat.kavel-saving-abcdef",
        "notes.kavel-saving-abcdef",
    };
    for (const std::string& name : foreign)
        if (name != "kavel.dat")
            WriteBytes(folder.File(name), "keep");
    std::filesystem::create_directory(folder.File(".memo.txt.kavel-saving-Folder"));

    RemoveStaleTemporaryFiles(folder.path());

    std::vector<std::string> expected = foreign;
    expected.push_back(".memo.txt.kavel-saving-Folder");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(NamesIn(folder.path()), expected);
    EXPECT_EQ(ReadBytes(folder.File("kavel.dat")), "data");
}

TEST(FileError, ReasonsAreJapaneseForTheCommonCauses)
{
    TempFolder folder;
    WriteBytes(folder.File("read-only"), "x");
    ::chmod(folder.File("read-only").c_str(), 0444);
    std::filesystem::create_directory(folder.File("folder"));
    WriteBytes(folder.File("plain"), "x");

    struct Case {
        const char* what;
        std::string path;
        std::string reason;
    };
    // Each path makes the same call fail for a different cause; a 300-character name exceeds the
    // common 255-byte file name limit.
    const Case cases[] = {
        {"no write bit", folder.File("read-only"), "ファイルは読み取り専用です。"},
        {"missing folder", folder.File("missing/kavel.dat"), "ファイルまたはフォルダーが見つかりません。"},
        {"a folder of that name", folder.File("folder"), "同じ名前のフォルダーがあります。"},
        {"a file where a folder should be", folder.File("plain/kavel.dat"),
         "パスの途中にフォルダーではないファイルがあります。"},
        {"name too long", folder.File(std::string(300, 'n')), "ファイル名が長すぎます。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ReplaceFileAtomically(c.path, "new");
            ADD_FAILURE() << "the write should fail";
        } catch (const FileError& error) {
            EXPECT_EQ(error.reason(), c.reason);
        }
    }
}

TEST(FileError, ErrnoTextCoversTheCausesUsersMeetAndFallsBackToTheSystemText)
{
    // EXDEV has no text of its own and falls back to strerror's; ENOSPC and EDQUOT share one text,
    // as do EACCES and EPERM.
    const std::pair<int, std::string> cases[] = {
        {EROFS, "ファイルは読み取り専用です。"},     {ENOSPC, "ディスクの空き領域が足りません。"},
        {EDQUOT, "ディスクの空き領域が足りません。"}, {EACCES, "アクセスが拒否されました。"},
        {EPERM, "アクセスが拒否されました。"},       {EIO, "ディスクの読み書きに失敗しました。"},
        {EMFILE, "開いているファイルが多すぎます。"}, {EFBIG, "ファイルが大きすぎます。"},
        {EXDEV, std::strerror(EXDEV)},
    };
    for (const auto& [error, text] : cases)
        EXPECT_EQ(ErrnoText(error), text) << error;
}

}  // namespace
}  // namespace kavel
