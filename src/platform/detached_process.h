#pragma once

// Starting another program that lives on by itself: the desktop's opener for
// the address book, the installed program and the removal copy for the setup
// program. One way for both programs.

#include <filesystem>
#include <string>
#include <vector>

namespace kavel {

// Starts `program` with `arguments`, as an argument vector and never through
// a shell, in `folder` (the current folder when empty). A program named
// without "/" is looked up in PATH. The program runs in a session of its own
// with the default signal dispositions and an empty signal mask; nothing
// waits for it, and it is reaped when it ends, so no zombie stays. False when
// it could not be started (for example a missing file or folder).
bool StartDetached(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   const std::filesystem::path& folder = {});

}  // namespace kavel
