#include "platform/detached_process.h"

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace kavel {

namespace {

// posix_spawn's attributes and file actions, released on every path out.
class SpawnSettings {
public:
    SpawnSettings()
    {
        ::posix_spawnattr_init(&m_attributes);
        ::posix_spawn_file_actions_init(&m_actions);
    }
    ~SpawnSettings()
    {
        ::posix_spawn_file_actions_destroy(&m_actions);
        ::posix_spawnattr_destroy(&m_attributes);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    // The caller's handlers and blocked signals (a GUI blocks some for its
    // own threads) are no business of the started program.
    bool Detach()
    {
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        return ::posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK
                                                              | POSIX_SPAWN_SETSIGDEF) == 0
            && ::posix_spawnattr_setsigmask(&m_attributes, &none) == 0
            && ::posix_spawnattr_setsigdefault(&m_attributes, &all) == 0;
    }

    bool ChangeFolder(const std::filesystem::path& folder)
    {
        return folder.empty() || ::posix_spawn_file_actions_addchdir_np(&m_actions, folder.c_str()) == 0;
    }

    const posix_spawnattr_t* attributes() const { return &m_attributes; }
    const posix_spawn_file_actions_t* actions() const { return &m_actions; }

private:
    posix_spawnattr_t m_attributes;
    posix_spawn_file_actions_t m_actions;
};

std::vector<char*> ArgumentVector(const std::filesystem::path& program, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// The started program is our child until it ends; a thread of its own waits
// for exactly that child, so no other child's status is taken from its owner.
void ReapWhenItEnds(pid_t child)
{
    std::thread([child] {
        sigset_t all;
        sigfillset(&all);
        ::pthread_sigmask(SIG_BLOCK, &all, nullptr);
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace

bool StartDetached(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& folder)
{
    SpawnSettings settings;
    if (!settings.Detach() || !settings.ChangeFolder(folder))
        return false;
    std::vector<char*> argv = ArgumentVector(program, arguments);
    pid_t child = -1;
    // glibc reports a failed exec (a missing program, a missing folder) here.
    if (::posix_spawnp(&child, program.c_str(), settings.actions(), settings.attributes(), argv.data(), environ) != 0)
        return false;
    ReapWhenItEnds(child);
    return true;
}

}  // namespace kavel
