#include "shell.h"

#include "detached_process.h"

namespace kavel {

namespace {

// xdg-open takes a leading "-" for one of its own options; a relative path
// that starts with one is handed over as "./-name", which names the same file.
std::string ArgumentFor(const std::string& target)
{
    return target.starts_with('-') ? "./" + target : target;
}

}  // namespace

void XdgOpenShell::Open(const std::string& target)
{
    StartDetached("xdg-open", {ArgumentFor(target)});
}

}  // namespace kavel
