#pragma once

// Removing an installation. The uninstall entry starts the installed setup
// program with "/r": it asks, copies itself out of the install folder and
// starts that copy with "x" and its own path; the copy removes everything and
// leaves nothing of the install folder but what the user chose to keep.
// Removal never follows a symbolic link: a link is removed as a link.

#include "installer/setup_state.h"

#include <QString>

#include <optional>
#include <string>

namespace kavel::setup {

// Deletes the file (or link) at `path`; no file there counts as deleted.
// False, after a message, when it cannot be deleted or a running program was
// started from it.
bool DeleteOneFile(const SetupState& g, const std::string& path);

// Deletes `folder` (ending in "/") with everything in it, asking about every
// file but help-index files (*.gid). No keeps a file and so its folders;
// Cancel stops at once. True when the folder is gone.
bool DeleteFolderTree(const SetupState& g, const std::string& folder);

// [Reg] keys, the listed files from the last to the setup program itself,
// the install folder, the uninstall key, the removal entry, the shortcuts and
// the folders left empty (RemoveInstallerFolders). True when everything went;
// false at once, keeping the rest for another try, when the program itself
// (entry 1) cannot be deleted.
bool RemoveInstallation(SetupState& g);

// Removes, when empty, the folders the installation recorded as made by it
// (g_createdFolders, as RemoveInstallation read them) and the setup
// program's own system directory with its parent.
void RemoveInstallerFolders(const SetupState& g);

// The removal dialog's closing text.
QString RemovalResultText(const SetupState& g, bool removed);

// Mode "r": asks, and copies the running setup program `selfPath` into the
// system directory. The copy's path, or nothing when the user declined or
// the copy failed (which is reported).
std::optional<std::string> PrepareRemoval(SetupState& g, const std::string& selfPath);

// Starts the removal copy with "x" and `selfPath`; a failure is reported.
void StartRemoval(const std::string& copy, const std::string& selfPath);

}  // namespace kavel::setup
