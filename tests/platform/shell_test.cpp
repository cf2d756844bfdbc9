#include "platform/shell.h"

#include "support/recording_shell.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kavel {
namespace {

using test::TempFolder;

// Puts a stand-in xdg-open first on PATH that writes its arguments, one per
// line, into a file.
class FakeXdgOpen {
public:
    FakeXdgOpen() : m_previousPath(std::getenv("PATH") ? std::getenv("PATH") : "")
    {
        const std::string script = m_folder.File("xdg-open");
        test::WriteBytes(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                                     m_folder.File("args.tmp") + "\"\nmv \"" +
                                     m_folder.File("args.tmp") + "\" \"" +
                                     m_folder.File("args") + "\"\n");
        ::chmod(script.c_str(), 0755);
        ::setenv("PATH", (m_folder.path() + ":" + m_previousPath).c_str(), 1);
    }
    ~FakeXdgOpen() { ::setenv("PATH", m_previousPath.c_str(), 1); }

    // The arguments the stand-in received, waiting up to ten seconds for it.
    std::string Arguments() const
    {
        const std::string path = m_folder.File("args");
        for (int i = 0; i < 1000 && !test::FileExists(path); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return test::FileExists(path) ? test::ReadBytes(path) : "(not started)";
    }

private:
    TempFolder m_folder;
    std::string m_previousPath;
};

// True once no process has this one as its parent, waiting up to ten
// seconds: a started program that ended and was never reaped stays a zombie
// child for good.
bool NoChildLeft()
{
    const std::string parent = std::to_string(::getpid());
    for (int i = 0; i < 1000; ++i) {
        bool child = false;
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            std::ifstream stat(entry.path() / "stat");
            std::string line;
            std::getline(stat, line);
            // pid (name) state ppid ...: the name may hold spaces and ")".
            std::istringstream fields(line.substr(std::min(line.size(), line.rfind(')') + 1)));
            std::string state;
            std::string ppid;
            fields >> state >> ppid;
            child = child || ppid == parent;
        }
        if (!child)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(XdgOpenShell, StartsXdgOpenWithTheTargetAsOneArgumentAndLeavesNoChild)
{
    FakeXdgOpen fake;
    XdgOpenShell().Open("/tmp/カヴェル✓ $(touch x) a.txt");
    EXPECT_EQ(fake.Arguments(), "/tmp/カヴェル✓ $(touch x) a.txt\n");
    EXPECT_TRUE(NoChildLeft());
}

TEST(XdgOpenShell, ATargetStartingWithADashIsNotAnOption)
{
    FakeXdgOpen fake;
    XdgOpenShell().Open("--help");
    EXPECT_EQ(fake.Arguments(), "./--help\n");
}

TEST(ScopedShell, RoutesOpensToTheReplacementAndRestores)
{
    Shell* before = &CurrentShell();
    {
        test::RecordingShell recorder;
        CurrentShell().Open("http://example.invalid/");
        EXPECT_EQ(recorder.opened, std::vector<std::string>{"http://example.invalid/"});
    }
    EXPECT_EQ(&CurrentShell(), before);
}

}  // namespace
}  // namespace kavel
