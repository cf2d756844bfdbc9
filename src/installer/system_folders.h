#pragma once

// Where a per-user install puts things on a Linux desktop: the home folder
// plays the drive root, ~/.local/opt the program-files folder, the XDG data
// folder the Windows directory. Every answer is read from the environment
// when asked, without a trailing "/".

#include "platform/user_folders.h"

#include <filesystem>
#include <string_view>

namespace kavel::setup {

std::filesystem::path ProgramFilesFolder();  // ~/.local/opt
std::filesystem::path WindowsDirectory();    // the data home
std::filesystem::path SystemDirectory();     // <data home>/kavel-setup/system

std::filesystem::path ProgramsFolder();  // <data home>/applications
std::filesystem::path StartupFolder();   // <config home>/autostart
// XDG_DESKTOP_DIR from <config home>/user-dirs.dirs, else from the
// environment, else ~/Desktop.
std::filesystem::path DesktopFolder();

// The desktop folder named by the text of a user-dirs.dirs file, with
// "$HOME" standing for `home`; empty when the file names none.
std::filesystem::path DesktopFolderFromUserDirs(std::string_view userDirs, const std::filesystem::path& home);

}  // namespace kavel::setup
