#pragma once

// Creating the install folder and checking the one the user chose.

#include "installer/setup_state.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kavel::setup {

// Creates the folder `path` (ending in "/") unless it exists; "/" always
// exists. A folder it makes joins g_createdFolders. Tells the user, owner
// g_pOwner, when a file has the name or the folder cannot be made.
bool CreateOneFolder(SetupState& g, const std::filesystem::path& path);

// Creates every missing level of an absolute `path` from the top down,
// stopping at the first that fails; a relative path is made in one go.
bool CreateFolderLevels(SetupState& g, const std::filesystem::path& path);

// Removes each of `folders` that is empty, the deepest first, so a folder
// emptied by removing the one inside it goes too. Others stay; nothing is
// reported.
void RemoveEmptyFolders(std::vector<std::string> folders);

// True for "/" and for the home folder, however they are spelled: neither may
// become an install folder, nor be removed as one.
bool IsRootFolder(const std::filesystem::path& path);

// Megabytes to name in the low-space question; nothing when there is room
// enough. The count is kept as the Windows program computed it: a tenth of
// the free blocks times the block size against 10,485,760, shown divided by
// 102 and by 1024.
std::optional<unsigned> LowSpaceMegabytes(const std::optional<DiskSpace>& space);

// The folder the user typed: trailing blanks go, "~" and "~/..." stand for
// the home folder, and the result ends in "/".
std::string FolderFromTyped(std::string typed);

// The checks of the folder page: the typed folder (FolderFromTyped) becomes
// g_szInstallDir; a root, a relative path, a folder that cannot be
// created and declined low space keep the user on the page (false).
bool ValidateInstallFolder(SetupState& g, const std::string& typed);

}  // namespace kavel::setup
