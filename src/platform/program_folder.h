#pragma once

// The two folders of the program: the folder of the running executable, where
// the program is installed, and the program folder, where the address book's
// files live (kavel.ini, kavel.dat, data/). They are one folder unless the
// start chose another data folder (see data_folder.h).

#include <filesystem>

namespace kavel {

// The folder that holds the running executable, without a trailing
// separator.
std::filesystem::path ExecutableFolderPath();

// The folder of the address book's files: the folder set by
// SetProgramFolder, or the executable's folder while none is set.
std::filesystem::path ProgramFolderPath();

// Makes `folder` the program folder (the start sets the data folder, tests a
// temporary folder); an empty path returns to the executable's own folder.
void SetProgramFolder(std::filesystem::path folder);

// Sets the program folder for the lifetime of the object and restores the
// previous one afterwards.
class ScopedProgramFolder {
public:
    explicit ScopedProgramFolder(std::filesystem::path folder);
    ~ScopedProgramFolder();
    ScopedProgramFolder(const ScopedProgramFolder&) = delete;
    ScopedProgramFolder& operator=(const ScopedProgramFolder&) = delete;

private:
    std::filesystem::path m_previous;
};

// The help page of the program installed in `installFolder`: kavel.html
// beside the program; where a package installed the program without it, the
// page its package put under share/doc/kavel, when there is one.
std::filesystem::path HelpPagePath(const std::filesystem::path& installFolder);

// True when a package installed the program in `installFolder`: its help
// page lies under share/doc/kavel beside the folder, not in it.
bool IsPackageInstall(const std::filesystem::path& installFolder);

}  // namespace kavel
