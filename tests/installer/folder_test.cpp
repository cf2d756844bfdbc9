// The folder page's checks and the creation of folders.

#include "setup_fixture.h"

#include "installer/folders.h"
#include "installer/messages.h"

#include <filesystem>
#include <limits>

namespace kavel::setup::test {
namespace {

namespace fs = std::filesystem;

// Only a title and a folder are set; the tests validate or make folders below the fixture's home.
class FolderTest : public SetupTest {
protected:
    FolderTest()
    {
        WriteSettings("[Install]\r\nTitle=カヴェル\r\nFolder=Kavel\r\n");
        g = LoadedState();
    }

    SetupState g;
};

TEST_F(FolderTest, RootsAndRelativePathsAreRefused)
{
    // Two refusal texts: one for a typed path that comes down to "/" or the home folder, one for a
    // path that starts with neither "/" nor a "~" followed by "/" or by nothing.
    const QString root = "ルートディレクトリにはインストールできません。";
    const QString drive = "「~/Soft」のように、「/」か「~」で始まる正しいパス名を指定してください。";
    const fs::path homePath(home);
    // Trailing blanks go and "." and ".." are resolved before the root check, so "~/ ", home
    // followed by a blank and a tab, and home/../<home's own name> all mean home itself. "~user"
    // is not expanded and a leading blank stays, so those two get the second text.
    const std::pair<std::string, QString> cases[] = {
        {"", root},
        {"/", root},
        {"//", root},
        {home, root},
        {home + "/", root},
        {home + "/./", root},
        {home + "/../" + homePath.filename().string(), root},
        {"~", root},
        {"~/ ", root},
        {home + " \t", root},
        {"Kavel", drive},
        {"~user/Kavel", drive},
        {" /Kavel", drive},
        {"C:\\Soft", drive},
    };
    for (const auto& [typed, message] : cases) {
        dialogs.messages.clear();
        dialogs.nextAnswers = {MessageAnswer::Ok};
        EXPECT_FALSE(ValidateInstallFolder(g, typed)) << typed;
        // Each refusal shows exactly one error box under the default caption.
        ASSERT_EQ(dialogs.messages.size(), 1u) << typed;
        EXPECT_EQ(dialogs.messages[0].text, message) << typed;
        EXPECT_EQ(dialogs.messages[0].caption, kDefaultCaption);
        EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
    }
    // No refusal leaves a folder below home.
    EXPECT_EQ(Listing(home), std::vector<std::string>{});
}

TEST_F(FolderTest, NewFolderIsAcceptedWithASeparatorAndLeavesOnlyItsParents)
{
    const std::string typed = home + "/My Apps/Tarvo/Kavel";
    EXPECT_TRUE(ValidateInstallFolder(g, typed));
    // The accepted folder is stored with one separator added.
    EXPECT_EQ(g.g_szInstallDir, typed + "/");
    EXPECT_TRUE(fs::is_directory(home + "/My Apps/Tarvo"));
    // The parents are made at once, but the validation does not make the last level.
    EXPECT_FALSE(fs::exists(typed));
    EXPECT_TRUE(dialogs.messages.empty());
}

// "~" stands for the home folder, and blanks typed after the name go.
TEST_F(FolderTest, TypedFoldersMeanWhatTheyDoInAShell)
{
    // Only a "~" at the very start followed by "/" or nothing is expanded; trailing blanks and
    // tabs go, leading ones stay, and exactly one separator ends the result even when one was
    // typed.
    const std::pair<std::string, std::string> cases[] = {
        {"~/Kavel", home + "/Kavel/"},
        {"~/My Apps/Kavel/  ", home + "/My Apps/Kavel/"},
        {"~", home + "/"},
        {home + "/Kavel\t ", home + "/Kavel/"},
        {"/srv/~/Kavel", "/srv/~/Kavel/"},
        {"~user", "~user/"},
        {" /Kavel", " /Kavel/"},
    };
    for (const auto& [typed, folder] : cases)
        EXPECT_EQ(FolderFromTyped(typed), folder) << typed;

    // The trailing blank is dropped before the folder is stored and its parent made.
    EXPECT_TRUE(ValidateInstallFolder(g, "~/Apps/Kavel "));
    EXPECT_EQ(g.g_szInstallDir, home + "/Apps/Kavel/");
    EXPECT_TRUE(fs::is_directory(home + "/Apps"));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(FolderTest, ExistingFoldersAreLeftAsTheyAre)
{
    fs::create_directories(home + "/full");
    WriteBytes(home + "/full/kavel.dat", "data");
    fs::create_directories(home + "/empty");
    // A folder holding a file and an empty one are both accepted, typed with or without a
    // separator, with their contents untouched.
    EXPECT_TRUE(ValidateInstallFolder(g, home + "/full/"));
    EXPECT_EQ(ReadBytes(home + "/full/kavel.dat"), "data");
    EXPECT_TRUE(ValidateInstallFolder(g, home + "/empty"));
    EXPECT_TRUE(fs::is_directory(home + "/empty"));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(FolderTest, LevelsThatCannotBeMadeAreReported)
{
    // A plain file named taken sits where a folder level is needed.
    WriteBytes(home + "/taken", "");
    // 300 characters is longer than one name may be on common Linux file systems (255 bytes), so
    // making that level fails.
    const std::string tooLong(300, 'k');
    const std::pair<std::string, QString> cases[] = {
        {home + "/taken/Kavel/", PathToQString(home) + "/taken - 同じ名前のファイルが既に存在するのでフォルダが作成できません。"},
        {home + "/" + tooLong + "/x/", PathToQString(home + "/" + tooLong) + " のフォルダ作成に失敗しました。"},
    };
    // The message names the first level that fails, not the whole typed path.
    for (const auto& [typed, message] : cases) {
        dialogs.messages.clear();
        dialogs.nextAnswers = {MessageAnswer::Ok};
        EXPECT_FALSE(ValidateInstallFolder(g, typed));
        EXPECT_EQ(MessageTexts(), std::vector<QString>{message});
    }
}

TEST_F(FolderTest, LowSpaceIsAskedWithTheCaptionOfTheTitle)
{
    // 1000 free blocks of 4096 bytes: a tenth is 100 blocks, 409,600 bytes, below 10,485,760,
    // shown as 409,600 / 102 = 4015, then 4015 / 1024 = 3 megabytes.
    g.diskSpace = [](const std::filesystem::path&) { return DiskSpace{1000, 4096}; };
    // The answers are used in order: No refuses the folder, Yes accepts the same folder.
    dialogs.nextAnswers = {MessageAnswer::No, MessageAnswer::Yes};
    EXPECT_FALSE(ValidateInstallFolder(g, home + "/Kavel"));
    EXPECT_TRUE(ValidateInstallFolder(g, home + "/Kavel"));
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].text, "指定されたフォルダのディスクの残り容量が 3メガバイトしかありません。かまわずにインストールしますか？");
    EXPECT_EQ(dialogs.messages[0].caption, "カヴェル");
    EXPECT_EQ(dialogs.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Question);
}

// A tenth of the free blocks times the block size is compared with
// 10,485,760 and shown divided by 102 and by 1024.
TEST(LowSpace, CountsAsTheWindowsProgramDid)
{
    constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
    // No space figure and zero blocks both give 0. 104,857,599 one-byte blocks give 10,485,759,
    // just under the limit, shown as 10,485,759 / 102 = 102,801, then / 1024 = 100. 104,857,600
    // one-byte blocks and 25,600 blocks of 4096 both give exactly 10,485,760, which is not low.
    // The largest count, whose tenth times 4096 does not fit in 64 bits, must not come out low
    // either.
    const std::pair<std::optional<DiskSpace>, std::optional<unsigned>> cases[] = {
        {std::nullopt, 0u},
        {DiskSpace{0, 4096}, 0u},
        {DiskSpace{1000, 4096}, 3u},
        {DiskSpace{104'857'599, 1}, 100u},
        {DiskSpace{104'857'600, 1}, std::nullopt},
        {DiskSpace{25'600, 4096}, std::nullopt},
        {DiskSpace{kMax, 4096}, std::nullopt},
    };
    for (const auto& [space, megabytes] : cases)
        EXPECT_EQ(LowSpaceMegabytes(space), megabytes);
}

TEST_F(FolderTest, DiskSpaceOfAFolderStillToBeMadeIsThatOfItsParent)
{
    // None of the last three levels exists, yet a result with a nonzero block size comes back.
    const auto space = QueryDiskSpace(home + "/not/yet/made/");
    ASSERT_TRUE(space);
    EXPECT_GT(space->blockSize, 0u);
}

TEST_F(FolderTest, FolderLevelsAreMadeFromTheTopDown)
{
    // CreateFolderLevels makes every missing level; CreateOneFolder returns true for "/" and for a
    // folder that already exists.
    EXPECT_TRUE(CreateFolderLevels(g, home + "/a/b/c/"));
    EXPECT_TRUE(fs::is_directory(home + "/a/b/c"));
    EXPECT_TRUE(CreateOneFolder(g, "/"));
    EXPECT_TRUE(CreateOneFolder(g, home + "/a/"));
    EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
}  // namespace kavel::setup::test
