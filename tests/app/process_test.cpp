// The real program in its own process: one copy at a time, and SIGTERM saves.

#include "document_fixture.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

namespace kavel {
namespace {

class KavelProcess : public test::ProgramFolderTest {
protected:
    KavelProcess()
    {
        std::filesystem::copy_file(KAVEL_BINARY, Path("kavel"));
        std::filesystem::create_directory(Path("runtime"));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(Path("runtime")));
    }

    void Start(QProcess& process)
    {
        process.setProcessEnvironment(environment);
        process.start(QString::fromStdString(Path("kavel")), {});
        ASSERT_TRUE(process.waitForStarted());
    }

    // Waits up to ten seconds for the program to make its data folders.
    bool WaitForWindow()
    {
        for (int i = 0; i < 1000; ++i) {
            if (test::FileExists(Path("data/user")))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

TEST_F(KavelProcess, ASecondCopyEndsWithCodeOneAndWritesNothing)
{
    Write("kavel.ini", "[app]\r\nrun=1\r\nverion=21\r\n");
    Write("kavel.dat", "\"p1\",\"Taro\",\"\",\"1\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",");
    QProcess first;
    Start(first);
    // The lock is held before the window makes its folders.
    ASSERT_TRUE(WaitForWindow());
    const std::string ini = Read("kavel.ini");

    QProcess second;
    Start(second);
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_EQ(Read("kavel.ini"), ini);

    // SIGTERM runs the exit steps: the people and the placement are saved.
    ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(10000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Read("kavel.dat"), "\"p1\",\"Taro\",\"\",\"1\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",");
    EXPECT_NE(Read("kavel.ini").find("[window]"), std::string::npos);
}

// Qt warns on the terminal when it has no runtime folder; the program gives it
// the one its lock falls back to.
TEST_F(KavelProcess, NoRuntimeFolderWarningWithoutXdgRuntimeDir)
{
    environment.remove("XDG_RUNTIME_DIR");
    QProcess kavel;
    Start(kavel);
    // A copy of another test may hold the fallback lock; the warning would
    // come before that check, so either end serves.
    if (WaitForWindow())
        ::kill(static_cast<pid_t>(kavel.processId()), SIGTERM);
    ASSERT_TRUE(kavel.waitForFinished(10000));
    EXPECT_FALSE(kavel.readAllStandardError().contains("XDG_RUNTIME_DIR"));
}

}  // namespace
}  // namespace kavel
