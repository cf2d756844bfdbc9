#include "platform/shell.h"

#include "support/recording_shell.h"
#include "support/temp_folder.h"

#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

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

TEST(XdgOpenShell, StartsXdgOpenWithTheTargetInUtf8AndLeavesNoChild)
{
    FakeXdgOpen fake;
    XdgOpenShell().Open("/tmp/\x83\x4A\x83\x94\x83\x46\x83\x8B $(touch x) a.txt");
    EXPECT_EQ(fake.Arguments(), "/tmp/カヴェル $(touch x) a.txt\n");

    errno = 0;
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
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
