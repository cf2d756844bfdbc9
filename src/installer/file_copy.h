#pragma once

// Copying one file of the installation into place.

#include "installer/setup_state.h"

#include <filesystem>

namespace kavel::setup {

enum class CopyResult { Copied, InUse, Failed };

// True when a running program was started from the regular file `name` in
// the folder `folderFd` (AT_FDCWD for a path): Linux then refuses to open it
// for writing, as Windows refuses to replace or delete a running program.
bool IsBeingExecutedAt(int folderFd, const char* name);

// Copies `source` onto `destination`, replacing a file there in one rename so
// no half-written file is ever seen. The copy keeps the source's permissions
// without write access for group and others, and gains the owner's write
// access (files from read-only media come without it). A destination that
// already is the source file is left alone and counts as copied.
CopyResult CopyFileReplacing(const std::filesystem::path& source, const std::filesystem::path& destination);

// Copies the entry resolved last: once the source is found to be a readable
// file, creates the destination's folders below its base folder, then the
// file. Failures are shown (owner g_pOwner) and give false.
bool CopyEntryFile(SetupState& g);

}  // namespace kavel::setup
