#include "shell.h"

#include "cp932.h"

#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

namespace kavel {

namespace {

// xdg-open takes a leading "-" for one of its own options; a relative path
// that starts with one is handed over as "./-name", which names the same file.
std::string ArgumentFor(const std::string& target)
{
    std::string argument = cp932::ToUtf8(target);
    if (!argument.empty() && argument.front() == '-')
        argument.insert(0, "./");
    return argument;
}

}  // namespace

void XdgOpenShell::Open(const std::string& target)
{
    std::string argument = ArgumentFor(target);
    char program[] = "xdg-open";
    char* argv[] = {program, argument.data(), nullptr};

    // Fork twice so the started program is adopted by init: the caller waits
    // only for the short-lived middle process and no zombie is left behind.
    const pid_t middle = ::fork();
    if (middle < 0)
        return;
    if (middle == 0) {
        ::setsid();
        const pid_t opener = ::fork();
        if (opener == 0) {
            ::execvp(program, argv);
            ::_exit(127);
        }
        ::_exit(0);
    }
    while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace kavel
