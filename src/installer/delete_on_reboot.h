#pragma once

// Deleting the removal copy of the setup program, which is running while the
// removal ends. Linux lets a running program's file be unlinked; the program
// stays in memory until its process ends. WININIT.INI, which an older system
// reads at start to delete files, is written only when that unlink fails.

#include <filesystem>

namespace kavel::setup {

// Deletes `path` now, or adds it to WININIT.INI in the Windows directory.
// True when one of the two worked (a missing file needs neither).
bool DeleteOnReboot(const std::filesystem::path& path);

// Rewrites the [Rename] section of `wininitPath` as a block at the end of the
// file, every entry in place and "NUL=<path>" last; a final end-of-file byte
// 0x1A is written over. Gives up, leaving the file as it was, when the
// entries already listed come to more than 30,000 bytes, and when the file
// cannot be written: it is replaced in one piece or not at all.
bool AddWininitDeletion(const std::filesystem::path& wininitPath, const std::filesystem::path& path);

}  // namespace kavel::setup
