#pragma once

// Where a per-user install puts things on a Linux desktop: the home folder
// plays the drive root, ~/.local/opt the program-files folder, the XDG data
// folder the Windows directory. Every answer is read from the environment
// when asked, without a trailing "/".

#include <string>
#include <string_view>

namespace kavel::setup {

// $HOME, or the account's home folder when it is unset.
std::string HomeFolder();
// $XDG_DATA_HOME, or ~/.local/share when it is unset, empty or relative.
std::string DataHome();
// $XDG_CONFIG_HOME, or ~/.config likewise.
std::string ConfigHome();

std::string ProgramFilesFolder();  // ~/.local/opt
std::string WindowsDirectory();    // the data home
std::string SystemDirectory();     // <data home>/kavel-setup/system

std::string ProgramsFolder();  // <data home>/applications
std::string StartupFolder();   // <config home>/autostart
// XDG_DESKTOP_DIR from <config home>/user-dirs.dirs, else from the
// environment, else ~/Desktop.
std::string DesktopFolder();

// The desktop folder named by the text of a user-dirs.dirs file, with
// "$HOME" standing for `home`; empty when the file names none.
std::string DesktopFolderFromUserDirs(std::string_view userDirs, const std::string& home);

}  // namespace kavel::setup
