#include "platform/file_io.h"

#include "platform/file_error.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kavel {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

std::size_t EntriesIn(const std::string& folder)
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}

mode_t ModeOf(const std::string& path)
{
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

TEST(ReadWholeFile, GivesEveryByteOrNothing)
{
    TempFolder folder;
    const std::string bytes("a\0\r\n\x83\x5C", 6);
    WriteBytes(folder.File("f"), bytes);
    EXPECT_EQ(ReadWholeFile(folder.File("f")), bytes);
    EXPECT_EQ(ReadWholeFile(folder.File("missing")), std::nullopt);
    EXPECT_EQ(ReadWholeFile(folder.path()), std::nullopt);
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
    EXPECT_EQ(EntriesIn(folder.path()), 1u);
}

TEST(AtomicFileWriter, NewFileFollowsTheUmask)
{
    TempFolder folder;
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
        test::ScopedFileSizeLimit limit(1000);
        ReplaceFileAtomically(path, std::string(300000, 'n'));
        FAIL() << "the write should fail";
    } catch (const FileError& error) {
        EXPECT_EQ(error.path(), path);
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
        EXPECT_EQ(error.path(), path);
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos);
    }
}

}  // namespace
}  // namespace kavel
