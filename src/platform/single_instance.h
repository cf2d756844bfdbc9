#pragma once

// A lock that only one process of the user can hold at a time, named like a
// Windows named mutex. The system releases it when the process ends, however
// it ends.

#include <string>

namespace kavel {

class SingleInstanceLock {
public:
    // Tries to take the lock called `name` (a file in $XDG_RUNTIME_DIR, or a
    // per-user folder under /tmp without it).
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
