#pragma once

// Which folder keeps the address book's files. The program keeps them beside
// itself, as it always has: a per-user install of setup.run and a copy
// brought along with a book from Windows work as they are. A folder that the
// user cannot write (a system install such as /usr/bin) or that a package
// owns keeps no user data, so such an install keeps them in the user's data
// folder, $XDG_DATA_HOME/kavel, as Windows programs moved their data to the
// user's profile.

#include <filesystem>

namespace kavel {

// What the start learns of the folder that holds the executable.
struct InstallFolder {
    std::filesystem::path path;
    bool holdsBook = false;      // kavel.ini or kavel.dat lies in it
    bool userCanWrite = false;   // files can be made in it
    bool packageInstall = false; // see IsPackageInstall
};

// The data folder for an install: the install folder when it holds a book,
// or when the user can write it and no package owns it; otherwise `kavel`
// in the user's data home.
std::filesystem::path ChooseDataFolder(const InstallFolder& install, const std::filesystem::path& dataHome);

// The state of `folder` on disk.
InstallFolder InspectInstallFolder(const std::filesystem::path& folder);

// The data folder of the running executable for this user.
std::filesystem::path DefaultDataFolder();

}  // namespace kavel
