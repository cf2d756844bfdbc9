// The real program in its own process: one copy at a time, SIGTERM saves,
// and a file-size limit fails a save without ending the program.

#include "document_fixture.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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

    void Start(QProcess& process, const std::string& program = "kavel", const QStringList& arguments = {})
    {
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(QString::fromStdString(folder.path()));
        process.start(QString::fromStdString(Path(program)), arguments);
        ASSERT_TRUE(process.waitForStarted());
    }

    // Waits up to ten seconds for the program to make its folders in the
    // data folder `data`.
    bool WaitForWindow(const std::string& data = "")
    {
        for (int i = 0; i < 1000; ++i) {
            if (test::FileExists(Path(data + "data/user")))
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

// The book lives in the folder the command line names, and a program that a
// package installed keeps it in the user's data folder even where it could
// write beside itself (as root, or installed below the home folder).
TEST_F(KavelProcess, TheBookLivesInTheChosenOrTheUsersDataFolder)
{
    {
        QProcess kavel;
        Start(kavel, "kavel", {"--data-folder", "chosen/book"});
        ASSERT_TRUE(WaitForWindow("chosen/book/"));
        ::kill(static_cast<pid_t>(kavel.processId()), SIGTERM);
        ASSERT_TRUE(kavel.waitForFinished(10000));
        EXPECT_NE(Read("chosen/book/kavel.ini").find("[window]"), std::string::npos);
        EXPECT_FALSE(test::FileExists(Path("kavel.ini")));
    }
    std::filesystem::create_directories(Path("usr/bin"));
    std::filesystem::create_directories(Path("usr/share/doc/kavel"));
    std::filesystem::copy_file(KAVEL_BINARY, Path("usr/bin/kavel"));
    Write("usr/share/doc/kavel/kavel.html", "<html></html>");
    environment.insert("XDG_DATA_HOME", QString::fromStdString(Path("home/data")));
    QProcess kavel;
    Start(kavel, "usr/bin/kavel");
    ASSERT_TRUE(WaitForWindow("home/data/kavel/"));
    ::kill(static_cast<pid_t>(kavel.processId()), SIGTERM);
    ASSERT_TRUE(kavel.waitForFinished(10000));
    EXPECT_EQ(kavel.exitCode(), 0);
    EXPECT_NE(Read("home/data/kavel/kavel.ini").find("[window]"), std::string::npos);
    EXPECT_EQ(test::NamesIn(Path("usr/bin")), std::vector<std::string>{"kavel"});
}

TEST_F(KavelProcess, AnOptionWithoutItsFolderEndsWithCodeTwoAndWritesNothing)
{
    QProcess kavel;
    Start(kavel, "kavel", {"--data-folder="});
    ASSERT_TRUE(kavel.waitForFinished(10000));
    EXPECT_EQ(kavel.exitCode(), 2);
    EXPECT_TRUE(kavel.readAllStandardError().contains("--data-folder"));
    EXPECT_EQ(test::NamesIn(folder.path()), (std::vector<std::string>{"kavel", "runtime"}));
}

// Sees the saves in a folder that abandon their temporary files.
class AbandonedSaves {
public:
    explicit AbandonedSaves(const std::string& folder) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        EXPECT_GE(::inotify_add_watch(m_fd, folder.c_str(), IN_DELETE), 0);
    }
    ~AbandonedSaves() { ::close(m_fd); }
    AbandonedSaves(const AbandonedSaves&) = delete;
    AbandonedSaves& operator=(const AbandonedSaves&) = delete;

    // Waits until a save removed its temporary file or `process` ended;
    // false when neither happened within ten seconds.
    bool Wait(QProcess& process)
    {
        for (int round = 0; round < 200; ++round) {
            if (process.waitForFinished(50) || Seen())
                return true;
        }
        return false;
    }

private:
    bool Seen()
    {
        alignas(inotify_event) char buffer[4096];
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && std::string(event->name).find(".kavel-saving-") != std::string::npos)
                return true;
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
        return false;
    }

    int m_fd;
};

// A write past `ulimit -f` fails with EFBIG instead of killing the program
// with SIGXFSZ (signal 25): the save is refused, the old kavel.dat stays,
// and the people kept in memory are saved once the limit is lifted.
TEST_F(KavelProcess, AFileSizeLimitFailsTheSaveAndKeepsThePeople)
{
    std::string people;
    for (int i = 0; i < 200; ++i)
        people += "\"p" + std::to_string(i) + "\",\"Person " + std::to_string(i)
                  + "\",\"\",\"1\",\"\",\"\",\"\",\"\",\"Tokyo\",\"\",\"\",\"\",\r\n";
    Write("kavel.ini", "[app]\r\nrun=1\r\nverion=21\r\n");
    // A save ends the last line without CR LF: a saved file differs from it.
    Write("kavel.dat", people);
    constexpr rlim_t kLimit = 4096;
    ASSERT_GT(people.size(), kLimit);
    QProcess kavel;
    kavel.setChildProcessModifier([] {
        // As a shell that sets the limit leaves the signal: at its default.
        ::signal(SIGXFSZ, SIG_DFL);
        rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = kLimit;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    Start(kavel);
    ASSERT_TRUE(WaitForWindow());

    AbandonedSaves saves(folder.path());
    ::kill(static_cast<pid_t>(kavel.processId()), SIGTERM);
    ASSERT_TRUE(saves.Wait(kavel));
    ASSERT_EQ(kavel.state(), QProcess::Running)
        << "ended with status " << kavel.exitStatus() << ", code or signal " << kavel.exitCode();
    EXPECT_EQ(Read("kavel.dat"), people);

    // The failure's message box waits; the next SIGTERM closes it and saves.
    rlimit lifted {};
    ::getrlimit(RLIMIT_FSIZE, &lifted);
    lifted.rlim_cur = lifted.rlim_max;
    ASSERT_EQ(::prlimit(static_cast<pid_t>(kavel.processId()), RLIMIT_FSIZE, &lifted, nullptr), 0);
    ::kill(static_cast<pid_t>(kavel.processId()), SIGTERM);
    ASSERT_TRUE(kavel.waitForFinished(10000));
    EXPECT_EQ(kavel.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(kavel.exitCode(), 0);
    EXPECT_EQ(Read("kavel.dat"), people.substr(0, people.size() - 2));
}

// An exit request served while a message box of the start or of the exit is
// up closes the box and ends the program, as a logout expects.
TEST_F(KavelProcess, AnExitRequestEndsTheProgramWhileAMessageIsShown)
{
    Write("kavel.ini", "[app]\r\nrun=1\r\nverion=21\r\n");
    {
        // A book that cannot be read: the start shows why and waits.
        std::filesystem::create_directory(Path("kavel.dat"));
        QProcess kavel;
        Start(kavel);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ::kill(static_cast<pid_t>(kavel.processId()), SIGTERM);
        ASSERT_TRUE(kavel.waitForFinished(10000)) << "the start's message stayed";
        EXPECT_EQ(kavel.exitStatus(), QProcess::NormalExit);
        EXPECT_TRUE(std::filesystem::is_directory(Path("kavel.dat")));
        std::filesystem::remove(Path("kavel.dat"));
    }
    // A book that cannot be saved at exit: the exit shows why and waits.
    const std::string people = "\"p1\",\"Taro\",\"\",\"1\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",";
    Write("kavel.dat", people);
    ::chmod(Path("kavel.dat").c_str(), 0444);
    QProcess kavel;
    Start(kavel);
    ASSERT_TRUE(WaitForWindow());
    ::kill(static_cast<pid_t>(kavel.processId()), SIGTERM);
    EXPECT_FALSE(kavel.waitForFinished(1000)) << "the failed save was not shown";
    ::kill(static_cast<pid_t>(kavel.processId()), SIGTERM);
    ASSERT_TRUE(kavel.waitForFinished(10000)) << "the exit's message stayed";
    EXPECT_EQ(kavel.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(kavel.exitCode(), 0);
    EXPECT_EQ(Read("kavel.dat"), people);
    ::chmod(Path("kavel.dat").c_str(), 0644);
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
