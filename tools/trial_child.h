#pragma once

// The child process of a kill trial: started as this same program with the
// given arguments, it writes one byte to its standard output once it has
// loaded the book, so that the kill falls in the change that follows.

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace kavel::trials {

inline constexpr char kLoadedSignal = 'L';

struct Child {
    pid_t pid = -1;
    int signalFd = -1;
};

// Tells the parent that the book is loaded; false when it no longer listens.
inline bool SignalLoaded()
{
    return ::write(STDOUT_FILENO, &kLoadedSignal, 1) == 1;
}

inline Child StartChild(std::initializer_list<const char*> arguments)
{
    int fds[2];
    if (::pipe(fds) != 0) {
        std::perror("pipe");
        std::exit(2);
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        std::vector<char*> argv{const_cast<char*>("kavel_trial")};
        for (const char* argument : arguments)
            argv.push_back(const_cast<char*>(argument));
        argv.push_back(nullptr);
        ::execv("/proc/self/exe", argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    return {pid, fds[0]};
}

inline bool WaitUntilLoaded(const Child& child)
{
    char signal = 0;
    return ::read(child.signalFd, &signal, 1) == 1 && signal == kLoadedSignal;
}

inline void Reap(Child& child)
{
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    ::close(child.signalFd);
}

}  // namespace kavel::trials
