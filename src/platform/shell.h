#pragma once

// Handing a file, web address or mailto URL to the desktop, which opens it with
// its associated program. Nothing waits for that program and no failure is
// reported.

#include "platform/replaceable.h"

#include <string>

namespace kavel {

class Shell {
public:
    virtual ~Shell() = default;
    // `target` is a native path or a URL, in UTF-8, as xdg-open takes it.
    virtual void Open(const std::string& target) = 0;
};

// Starts xdg-open detached, with an argument vector and no shell.
class XdgOpenShell : public Shell {
public:
    void Open(const std::string& target) override;
};

// The shell every open goes through: xdg-open unless a ScopedShell routes
// the opens elsewhere (tests record the targets instead of opening them).
using ShellService = Replaceable<Shell, XdgOpenShell>;
using ScopedShell = ShellService::Scope;

inline Shell& CurrentShell()
{
    return ShellService::Current();
}

}  // namespace kavel
