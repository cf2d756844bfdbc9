#pragma once

// A lock that only one process of the user can hold at a time, named like a
// Windows named mutex. The system releases it when the process ends, however
// it ends.

#include <filesystem>
#include <string>

namespace kavel {

// The user's folder for runtime files such as the lock: $XDG_RUNTIME_DIR,
// or without it /tmp/kavel-<uid>, made when missing. Empty when that folder
// is not a private folder of this user (another user could otherwise hold
// or replace the lock).
std::filesystem::path UserRuntimeFolder();

// Without $XDG_RUNTIME_DIR, points it at UserRuntimeFolder(), so Qt uses the
// same folder instead of warning on the terminal and making its own. Call it
// before the application object is made.
void ProvideRuntimeFolder();

class SingleInstanceLock {
public:
    // Tries to take the lock called `name`, a file in UserRuntimeFolder().
    explicit SingleInstanceLock(const std::string& name);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // True when another process holds the lock. A lock file that cannot be
    // made does not stop anybody.
    bool IsHeldElsewhere() const { return m_heldElsewhere; }

private:
    int m_fd = -1;
    bool m_heldElsewhere = false;
};

}  // namespace kavel
