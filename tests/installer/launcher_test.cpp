// The real launcher: an argument vector, no shell, the given working folder.

#include "setup_fixture.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace kavel::setup::test {
namespace {

namespace fs = std::filesystem;

TEST(DetachedLauncher, StartsWithTheArgumentsAsGivenInTheFolder)
{
    TempFolder temp;
    const std::string folder = temp.File("work dir ✓😀");
    fs::create_directories(folder);
    const std::string report = temp.File("report");
    DetachedLauncher launcher;
    ASSERT_TRUE(launcher.Start(StandInProgram(), {report, "x", "-n", "", "/a b/$HOME;`id`", "*"}, folder));
    // The started program is nobody's child to wait for: the report is
    // complete once the program has closed it, which it does last.
    std::string text;
    for (int tries = 0; tries < 1000 && text.find("*\n") == std::string::npos; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (FileExists(report))
            text = ReadBytes(report);
    }
    EXPECT_EQ(text, folder + "\nx\n-n\n\n/a b/$HOME;`id`\n*\n");
    EXPECT_FALSE(launcher.Start(temp.File("missing"), {}, folder));
    EXPECT_FALSE(launcher.Start(StandInProgram(), {report}, temp.File("missing folder")));
}

}  // namespace
}  // namespace kavel::setup::test
