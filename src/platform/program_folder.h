#pragma once

// The folder that holds the running executable: every file of the address book
// lives in it or below it.

#include <filesystem>

namespace kavel {

// The executable's folder without a trailing separator, or the folder set by
// SetProgramFolder.
std::filesystem::path ProgramFolderPath();

// Makes `folder` the program folder (tests use a temporary folder); an empty
// path returns to the executable's own folder.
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

}  // namespace kavel
