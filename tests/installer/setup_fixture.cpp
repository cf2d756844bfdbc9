/*
 * Builds the shared ground for the setup tests. SetupTest's constructor makes home, data, config
 * and source folders inside a temporary folder, and points HOME and each XDG variable it sets into
 * that folder. Its helpers write setup.INF and source files into the source folder. LoadedState
 * then turns that folder into a SetupState with its settings loaded. RunningProgram spawns a
 * program and kills it when the object ends, so the program's file stays in use for that long. The
 * free functions build expected .desktop text and read back permission bits and sorted folder
 * listings.
 */
#include "setup_fixture.h"

#include "installer/settings.h"
#include "platform/cp932.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <csignal>

extern char** environ;

namespace kavel::setup::test {

namespace fs = std::filesystem;

RunningProgram::RunningProgram(const std::string& path)
{
    // posix_spawn takes non-const argument strings, hence the cast; the program's own path is its
    // first argument, and nullptr ends the list.
    char* argv[] = {const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = -1;
    // posix_spawn returns once the program runs (or failed to), so the file
    // is in use from here on.
    if (::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) != 0)
        ADD_FAILURE() << "cannot start " << path;
    else
        m_pid = pid;
}

RunningProgram::~RunningProgram()
{
    // m_pid stays -1 when the spawn failed, so there is then nothing to kill or reap.
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, nullptr, 0);
}

SetupTest::SetupTest()
{
    home = temp.File("home");
    dataHome = temp.File("data");
    configHome = temp.File("config");
    desktop = temp.File("desktop");
    // The trailing "/" lets callers join names by plain concatenation, as in source + "setup.INF".
    source = temp.File("source") + "/";
    // The desktop folder is deliberately not made here: tests check that a failed install leaves
    // it missing and that a successful one records it as a created folder.
    for (const std::string& folder : {home, dataHome, configHome, source})
        fs::create_directories(folder);

    environment.Set("HOME", home);
    environment.Set("XDG_DATA_HOME", dataHome);
    environment.Set("XDG_CONFIG_HOME", configHome);
    environment.Set("XDG_DESKTOP_DIR", desktop);
    environment.Set("XDG_CACHE_HOME", temp.File("cache"));
    environment.Set("XDG_STATE_HOME", temp.File("state"));
    // A private runtime folder, as a session provides: the one-run lock lives there.
    fs::create_directory(temp.File("runtime"));
    // owner_all gives mode 0700, the owner-only access a session's runtime folder has.
    fs::permissions(temp.File("runtime"), fs::perms::owner_all);
    environment.Set("XDG_RUNTIME_DIR", temp.File("runtime"));
    // These two lists point at paths in the temporary folder that are never created.
    environment.Set("XDG_DATA_DIRS", temp.File("data-dirs"));
    environment.Set("XDG_CONFIG_DIRS", temp.File("config-dirs"));
}

void SetupTest::WriteSettings(std::string_view text)
{
    // Only the stored bytes are converted; line ends pass through unchanged, so tests write "\r\n"
    // themselves.
    WriteBytes(source + "setup.INF", cp932::Literal(text));
}

SetupState SetupTest::LoadedState()
{
    SetupState g;
    // A fixed disk-space answer replaces the real query, so loading does not depend on the
    // machine's free space.
    g.diskSpace = [](const std::filesystem::path&) { return DiskSpace{1'000'000'000, 4096}; };
    SetSourcePath(g, source + "setup.run");
    // EXPECT_TRUE only records a failure, so the state is returned even when loading failed.
    EXPECT_TRUE(LoadSettings(g));
    return g;
}

void SetupTest::WriteSource(const std::string& name, std::string_view bytes, unsigned mode)
{
    const fs::path path = source + name;
    // Names with folders, such as "data/readme.txt", get those folders made first.
    fs::create_directories(path.parent_path());
    WriteBytes(path.string(), bytes);
    ::chmod(path.c_str(), mode);
}

std::vector<QString> SetupTest::MessageTexts() const
{
    std::vector<QString> texts;
    for (const MessageBoxRequest& request : dialogs.messages)
        texts.push_back(request.text);
    return texts;
}

std::string EntryText(const std::string& name, const std::string& exec, const std::string& folder,
                      const std::string& rest)
{
    // The fields come in a fixed order, Type, Name, Exec, Path, then rest verbatim; rest must
    // supply its own final newline.
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec + "\nPath=" + folder + "\n" + rest;
}

std::string StandInProgram()
{
    return KAVEL_SETUP_STAND_IN;
}

unsigned ModeOf(const std::string& path)
{
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
    // file-type bits; lstat reads a link's own mode.
    return info.st_mode & 07777;
}

std::vector<std::string> Listing(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    // The error_code overload turns a missing folder into an empty loop instead of an exception.
    for (const auto& entry : fs::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    // Sorting makes comparisons independent of the order the filesystem returns.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace kavel::setup::test
