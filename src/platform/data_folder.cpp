/*
 * Decides which folder holds the address book's files. InspectInstallFolder probes the
 * executable's folder on disk, ChooseDataFolder turns that probe into a path without touching the
 * disk, and DefaultDataFolder chains the two.
 */
#include "platform/data_folder.h"

#include "platform/program_folder.h"
#include "platform/user_folders.h"

#include <unistd.h>

namespace kavel {

namespace fs = std::filesystem;

namespace {

// Any failure of access, including a folder on the way that cannot be searched, counts as absent.
bool Exists(const fs::path& path)
{
    return ::access(path.c_str(), F_OK) == 0;
}

}  // namespace

fs::path ChooseDataFolder(const InstallFolder& install, const fs::path& dataHome)
{
    // A book already in the folder wins even when the folder is read-only or package-owned, so an
    // existing book is never left behind.
    if (install.holdsBook || (install.userCanWrite && !install.packageInstall))
        return install.path;
    return dataHome / "kavel";
}

InstallFolder InspectInstallFolder(const fs::path& folder)
{
    return {.path = folder,
            .holdsBook = Exists(folder / "kavel.ini") || Exists(folder / "kavel.dat"),
            .userCanWrite = ::access(folder.c_str(), W_OK | X_OK) == 0,
            .packageInstall = IsPackageInstall(folder)};
}

fs::path DefaultDataFolder()
{
    return ChooseDataFolder(InspectInstallFolder(ExecutableFolderPath()), DataHome());
}

}  // namespace kavel
