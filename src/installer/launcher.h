#pragma once

// Starting another program: the installed program after installation and the
// removal copy of the setup program. The program is started detached with an
// argument vector, never through a shell, and nothing waits for it.

#include "platform/replaceable.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kavel::setup {

class Launcher {
public:
    virtual ~Launcher() = default;
    // Starts `program` (a native path) in `folder`. False when it could not
    // be started.
    virtual bool Start(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                       const std::filesystem::path& folder) = 0;
};

class DetachedLauncher : public Launcher {
public:
    bool Start(const std::filesystem::path& program, const std::vector<std::string>& arguments,
               const std::filesystem::path& folder) override;
};

// The launcher every start goes through: DetachedLauncher unless a
// ScopedLauncher routes the starts elsewhere (tests record them instead).
using LauncherService = Replaceable<Launcher, DetachedLauncher>;
using ScopedLauncher = LauncherService::Scope;

inline Launcher& CurrentLauncher()
{
    return LauncherService::Current();
}

}  // namespace kavel::setup
