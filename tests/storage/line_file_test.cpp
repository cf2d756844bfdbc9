/*
 * Checks LineFile, which reads a file either as lines or as pieces of at most kMaxPiece bytes, and
 * appends lines separated by CR LF. A file is opened for read or for update and then read with
 * ReadLine or ReadWholeLine until they return nothing. LastError tells a read failure apart from
 * the end. AppendLine writes only after OpenForUpdate, and ReadBytes checks the exact bytes left
 * on disk.
 */
#include "storage/line_file.h"

#include "support/temp_folder.h"

#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace kavel {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// Everything `read` gives from a line file holding `bytes`.
template <typename Read>
std::vector<std::string> ReadAll(const std::string& bytes, Read read)
{
    TempFolder folder;
    WriteBytes(folder.File("f"), bytes);
    LineFile file;
    EXPECT_TRUE(file.OpenForRead(folder.File("f")));
    std::vector<std::string> texts;
    // Stops at the first empty optional, whether it comes from the end or from a read error; the
    // tests that care about errors check LastError on their own.
    while (auto text = read(file))
        texts.emplace_back(*text);
    return texts;
}

std::vector<std::string> PiecesOf(const std::string& bytes)
{
    return ReadAll(bytes, [](LineFile& file) { return file.ReadLine(); });
}

std::vector<std::string> WholeLinesOf(const std::string& bytes)
{
    return ReadAll(bytes, [](LineFile& file) { return file.ReadWholeLine(); });
}

TEST(LineFile, AppendedLinesAreSeparatedByCrLfWithNoneAfterTheLast)
{
    TempFolder folder;
    const std::string path = folder.File("kavel.dat");
    WriteBytes(path, "");
    LineFile file;
    ASSERT_TRUE(file.OpenForUpdate(path));
    EXPECT_TRUE(file.AppendLine("a"));
    EXPECT_TRUE(file.AppendLine("b"));
    // An embedded newline is written as CR LF as well, so this one call leaves two lines on disk.
    EXPECT_TRUE(file.AppendLine("c\nd"));
    file.Close();
    EXPECT_EQ(ReadBytes(path), "a\r\nb\r\nc\r\nd");
}

TEST(LineFile, ReadsLinesWithTextModeLineEnds)
{
    // CR LF and a bare LF both become LF, a CR inside a line stays, an empty line gives a lone LF,
    // and a last line without an end comes as it is; NUL bytes and a CR at the very end are kept
    // too.
    EXPECT_EQ(PiecesOf("ab\r\ncd\ne\rf\r\n\r\nlast"),
              (std::vector<std::string>{"ab\n", "cd\n", "e\rf\n", "\n", "last"}));
    EXPECT_EQ(PiecesOf(""), std::vector<std::string>{});
    EXPECT_EQ(PiecesOf(std::string("a\0b\r\n", 5)), std::vector<std::string>{std::string("a\0b\n", 4)});
    EXPECT_EQ(PiecesOf("\x83\x5C\x83\x5C\r"), std::vector<std::string>{"\x83\x5C\x83\x5C\r"});
}

TEST(LineFile, LongLinesComeInPiecesOfAtMost1023Bytes)
{
    // A piece holds at most 1023 bytes, line end included: 1022 bytes plus LF fit in one, 1023
    // bytes fill it so the LF comes alone, and 2500 bytes split as 1023, 1023 and 454 plus LF.
    EXPECT_EQ(PiecesOf(std::string(1022, 'x') + "\r\ny"),
              (std::vector<std::string>{std::string(1022, 'x') + "\n", "y"}));
    EXPECT_EQ(PiecesOf(std::string(1023, 'x') + "\r\ny"),
              (std::vector<std::string>{std::string(1023, 'x'), "\n", "y"}));
    EXPECT_EQ(PiecesOf(std::string(2500, 'x') + "\r\n"),
              (std::vector<std::string>{std::string(1023, 'x'), std::string(1023, 'x'),
                                        std::string(454, 'x') + "\n"}));
}

TEST(LineFile, AHugeLineLosesNoByte)
{
    std::string line;
    for (int i = 0; i < 100000; ++i)
        line += static_cast<char>('a' + i % 26);
    // The CR LF lands exactly on a read-buffer boundary.
    const std::string bytes = std::string(65535, 'z') + "\r\n" + line;
    std::string joined;
    for (const auto& piece : PiecesOf(bytes)) {
        // Joining the pieces must rebuild the text with CR LF turned into LF, so a byte lost or
        // doubled at a buffer edge shows up here.
        EXPECT_LE(piece.size(), LineFile::kMaxPiece);
        joined += piece;
    }
    EXPECT_EQ(joined, std::string(65535, 'z') + "\n" + line);
}

TEST(LineFile, WholeLinesComeUncutWithoutTheirLineEnds)
{
    // Unlike ReadLine, the line end is dropped and no length limit applies; a lone CR at the end
    // of the file stays part of the last line.
    EXPECT_EQ(WholeLinesOf("ab\r\ncd\ne\rf\r\n\r\nlast\r"),
              (std::vector<std::string>{"ab", "cd", "e\rf", "", "last\r"}));
    EXPECT_EQ(WholeLinesOf(""), std::vector<std::string>{});
    EXPECT_EQ(WholeLinesOf("\n"), std::vector<std::string>{""});

    const std::string huge(200000, '\x83');
    EXPECT_EQ(WholeLinesOf(std::string(65535, 'z') + "\r\n" + huge + "\r\n" + huge),
              (std::vector<std::string>{std::string(65535, 'z'), huge, huge}));
}

TEST(LineFile, OpeningMissingOrLockedFilesFails)
{
    TempFolder folder;
    const std::string path = folder.File("kavel.dat");
    LineFile file;
    EXPECT_FALSE(file.OpenForRead(path));
    EXPECT_FALSE(file.OpenForUpdate(path));
    // A failed OpenForUpdate does not create the file, and the object then neither reads nor
    // appends.
    EXPECT_FALSE(test::FileExists(path));
    EXPECT_FALSE(file.ReadLine().has_value());
    EXPECT_FALSE(file.AppendLine("x"));
    EXPECT_FALSE(file.OpenForRead(folder.path()));

    WriteBytes(path, "x");
    ASSERT_TRUE(file.OpenForUpdate(path));
    LineFile other;
    // An update open shuts out a second update but not a read, and Close releases it for the next
    // updater.
    EXPECT_FALSE(other.OpenForUpdate(path));
    EXPECT_TRUE(other.OpenForRead(path));
    file.Close();
    EXPECT_TRUE(other.OpenForUpdate(path));
}

// The process's own memory file reads as a regular file whose first page is
// never mapped: reading it fails with EIO, as a damaged disk does.
constexpr const char* kFileThatFailsToRead = "/proc/self/mem";

TEST(LineFile, ReadErrorsAreReportedNotTakenForTheEnd)
{
    struct Case {
        const char* what;
        std::function<bool(LineFile&)> read;  // true when something was read
    };
    const Case cases[] = {
        {"pieces", [](LineFile& file) { return file.ReadLine().has_value(); }},
        {"whole lines", [](LineFile& file) { return file.ReadWholeLine().has_value(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        WriteBytes(folder.File("f"), "a\r\nb");
        LineFile file;

        ASSERT_TRUE(file.OpenForRead(folder.File("f")));
        while (c.read(file)) {
        }
        EXPECT_EQ(file.LastError(), 0);

        // The same object is reopened without Close; the open succeeds and the read fails, and
        // this must show as EIO rather than as an end with LastError 0.
        ASSERT_TRUE(file.OpenForRead(kFileThatFailsToRead));
        EXPECT_FALSE(c.read(file));
        EXPECT_EQ(file.LastError(), EIO);
    }
}

TEST(LineFile, FailedOpensTellWhy)
{
    TempFolder folder;
    LineFile file;
    EXPECT_FALSE(file.OpenForRead(folder.File("missing")));
    EXPECT_EQ(file.LastError(), ENOENT);
    EXPECT_FALSE(file.OpenForRead(folder.path()));
    EXPECT_EQ(file.LastError(), EISDIR);
}

TEST(LineFile, AppendingToAFileOpenedForReadingFails)
{
    TempFolder folder;
    const std::string path = folder.File("f");
    WriteBytes(path, "a");
    LineFile file;
    ASSERT_TRUE(file.OpenForRead(path));
    EXPECT_FALSE(file.AppendLine("b"));
    EXPECT_EQ(ReadBytes(path), "a");
}

TEST(LineFile, ReadThenAppendInOneUpdate)
{
    TempFolder folder;
    const std::string path = folder.File("f");
    WriteBytes(path, "a\r\nb");
    LineFile file;
    ASSERT_TRUE(file.OpenForUpdate(path));
    EXPECT_EQ(file.ReadLine(), "a\n");
    // The append goes after the last line even though only the first line was read, and a CR LF is
    // put before it.
    EXPECT_TRUE(file.AppendLine("c"));
    file.Close();
    EXPECT_EQ(ReadBytes(path), "a\r\nb\r\nc");
}

}  // namespace
}  // namespace kavel
