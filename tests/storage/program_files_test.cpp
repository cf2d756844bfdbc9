/*
 * Checks how program files are found and written. Paths given with backslashes and CP932 bytes
 * become native UTF-8 paths under the program folder, and the profile, file and folder helpers
 * then work on those paths. The ProgramFiles fixture points the program folder at a fresh
 * temporary folder for each test through ScopedProgramFolder. Tests outside the fixture either use
 * the real folder or set up their own scope.
 */
#include "storage/program_files.h"

#include "platform/file_error.h"
#include "platform/program_folder.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace kavel {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

bool IsFolder(const std::string& path)
{
    return std::filesystem::is_directory(path);
}

class ProgramFiles : public ::testing::Test {
protected:
    TempFolder folder;
    // Declared after folder, so it is built once the folder exists and is destroyed before the
    // folder is removed.
    ScopedProgramFolder programFolder{folder.path()};
};

TEST(ProgramFolder, IsTheFolderOfTheRunningExecutable)
{
    const std::string folder = GetProgramFolder();
    EXPECT_TRUE(test::FileExists(folder + "/storage_tests"));
    EXPECT_NE(folder.back(), '/');
}

TEST_F(ProgramFiles, PathsBesideTheProgramUseNativeSeparators)
{
    const std::string& root = folder.path();
    EXPECT_EQ(GetProgramFolder().native(), root);
    // Each backslash becomes a slash and a trailing one is kept, so a folder path still ends in a
    // separator.
    EXPECT_EQ(ProgramFilePath("data\\").native(), root + "/data/");
    EXPECT_EQ(ProgramFilePath("data\\user\\userfile.dat").native(), root + "/data/user/userfile.dat");
    // The 0x5C of "ソ" is part of the character, not a separator.
    EXPECT_EQ(ProgramFilePath("\x83\x5C\\a").native(), root + "/ソ/a");
}

TEST_F(ProgramFiles, ProfileNamesResolveAgainstTheProgramFolder)
{
    const std::string& root = folder.path();
    EXPECT_EQ(ResolveProfilePath("kavel.ini").native(), root + "/kavel.ini");
    EXPECT_EQ(ResolveProfilePath("data\\user\\userfile.dat").native(), root + "/data/user/userfile.dat");
    EXPECT_EQ(ResolveProfilePath("/etc/other.ini").native(), "/etc/other.ini");
    // Only a name starting with a slash counts as absolute; a backslash network name is treated as
    // relative, so each of its backslashes turns into a slash after the root.
    EXPECT_EQ(ResolveProfilePath("\\\\server\\share.ini").native(), root + "///server/share.ini");
}

// A program folder whose name CP932 cannot hold, and CP932 names below it:
// the files land under their UTF-8 names in that very folder.
TEST(ProgramFolderNames, CarryCharactersOutsideCp932AndFileNamesInCp932)
{
    TempFolder temp;
    const std::string root = temp.File("アプリ/Kavel✓😀");
    std::filesystem::create_directories(root);
    ScopedProgramFolder programFolder{root};

    CreateFolderPath(ProgramFilePath("\x83\x66\x81\x5B\x83\x5E\\\x95\x5C\\"));
    EXPECT_TRUE(IsFolder(root + "/データ/表"));
    EXPECT_TRUE(ProfileWriteString("\x83\x66\x81\x5B\x83\x5E\\\x95\x5C\\\x96\xBC.ini", "s", "k", "v"));
    EXPECT_EQ(ReadBytes(root + "/データ/表/名.ini"), "[s]\r\nk=v\r\n");
}

TEST_F(ProgramFiles, ProfileOperationsUseTheResolvedFile)
{
    EXPECT_EQ(ProfileReadString("kavel.ini", "app", "name", "none"), "none");
    // With no file yet, each read gives the default passed in.
    EXPECT_EQ(ProfileReadInt("kavel.ini", "app", "verion", 0), 0);

    EXPECT_TRUE(ProfileWriteInt("kavel.ini", "app", "verion", -5));
    EXPECT_TRUE(ProfileWriteString("kavel.ini", "list", "title1", "\x96\xBC\x91\x4F,0,1,100"));
    EXPECT_TRUE(ProfileWriteString("kavel.ini", "tree", "memo1", ""));

    // Each section appears once, at its first write and in the order written, and every line ends
    // in CR LF; an empty value still writes key=, and it reads back as empty rather than as the
    // default.
    EXPECT_EQ(ReadBytes(folder.File("kavel.ini")),
              "[app]\r\nverion=-5\r\n[list]\r\ntitle1=\x96\xBC\x91\x4F,0,1,100\r\n[tree]\r\nmemo1=\r\n");
    EXPECT_EQ(ProfileReadInt("kavel.ini", "app", "verion", 0), -5);
    EXPECT_EQ(ProfileReadString("kavel.ini", "tree", "memo1", "x"), "");
}

TEST(NumberToText, WritesDecimal)
{
    EXPECT_EQ(NumberToText(0), "0");
    EXPECT_EQ(NumberToText(-5), "-5");
    EXPECT_EQ(NumberToText(21), "21");
}

TEST_F(ProgramFiles, CreateEmptyFileCreatesOrTruncates)
{
    const std::string path = folder.File("kavel.dat");
    CreateEmptyFile(path);
    EXPECT_EQ(ReadBytes(path), "");
    WriteBytes(path, "people");
    CreateEmptyFile(path);
    EXPECT_EQ(ReadBytes(path), "");
}

TEST_F(ProgramFiles, CreateEmptyFileRaisesAFileErrorNamingThePath)
{
    const std::string path = folder.File("missing/kavel.dat");
    try {
        CreateEmptyFile(path);
        FAIL() << "expected a file error";
    } catch (const FileError& error) {
        // The error carries the path as given and the reason text expected for a missing folder.
        EXPECT_EQ(error.path().native(), path);
        EXPECT_EQ(error.reason(), "ファイルまたはフォルダーが見つかりません。");
    }
}

TEST_F(ProgramFiles, CreateFolderPathCreatesEveryMissingLevel)
{
    CreateFolderPath(ProgramFilePath("data\\user\\"));
    EXPECT_TRUE(IsFolder(folder.File("data")));
    EXPECT_TRUE(IsFolder(folder.File("data/user")));

    CreateFolderPath(ProgramFilePath("data\\user\\"));
    EXPECT_TRUE(IsFolder(folder.File("data/user")));

    // Only names ending in a separator become folders: for a\b the last part is taken as a file
    // name and is not created.
    CreateFolderPath(ProgramFilePath("a\\b"));
    EXPECT_TRUE(IsFolder(folder.File("a")));
    EXPECT_FALSE(test::FileExists(folder.File("a/b")));
}

TEST_F(ProgramFiles, CreateFolderPathIgnoresAFileInTheWay)
{
    WriteBytes(folder.File("data"), "not a folder");
    // A file where a folder should be is neither replaced nor reported; the call returns without
    // creating anything below it.
    CreateFolderPath(folder.File("data/user/"));
    EXPECT_EQ(ReadBytes(folder.File("data")), "not a folder");
    EXPECT_FALSE(IsFolder(folder.File("data/user")));
}

}  // namespace
}  // namespace kavel
