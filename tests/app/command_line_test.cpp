// The command line: the option that chooses the data folder, in both of its
// spellings, and everything else left alone.

#include "app/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kavel {
namespace {

namespace fs = std::filesystem;

TEST(CommandLine, DataFolderOptionChoosesTheFolder)
{
    const fs::path here = fs::current_path();
    const struct {
        std::vector<std::string_view> arguments;
        fs::path dataFolder;
    } cases[] = {
        {{}, {}},
        {{"address.txt"}, {}},
        {{"--data-folder", "/home/u/本"}, "/home/u/本"},
        {{"--data-folder=/home/u/本"}, "/home/u/本"},
        {{"--data-folder", "book"}, here / "book"},
        {{"--data-folder=/a", "file.dat", "--data-folder", "/b"}, "/b"},
        {{"--data-folderx=/a"}, {}},
        // Bytes that are no UTF-8 stay the bytes of the folder's name.
        {{"--data-folder", "/\x96\xBC"}, "/\x96\xBC"},
    };
    for (const auto& c : cases) {
        const CommandLine line = ParseCommandLine(c.arguments);
        EXPECT_EQ(line.dataFolder, c.dataFolder) << c.arguments.size();
        EXPECT_EQ(line.error, "");
    }
}

TEST(CommandLine, TheOptionWithoutAFolderIsAnError)
{
    for (const std::vector<std::string_view>& arguments :
         {std::vector<std::string_view>{"--data-folder"}, {"--data-folder="}, {"--data-folder", ""}}) {
        const CommandLine line = ParseCommandLine(arguments);
        EXPECT_EQ(line.error, "--data-folder にはフォルダを指定してください。\n使い方: kavel [--data-folder フォルダ]");
        EXPECT_EQ(line.dataFolder, fs::path());
    }
}

}  // namespace
}  // namespace kavel
