/*
 * Works out two folders and the help page path. The executable's folder is read once from
 * /proc/self/exe. The program folder is a process-wide override while one is set, and the
 * executable's folder otherwise. ScopedProgramFolder saves the override it replaces and puts it
 * back when destroyed, so nested scopes must end in reverse order.
 */
#include "program_folder.h"

#include "platform/user_folders.h"

#include <climits>
#include <string>
#include <system_error>
#include <unistd.h>

namespace kavel {

namespace fs = std::filesystem;

namespace {

// A function-local static, so the override exists before any caller uses it; an empty path means
// no override is set.
fs::path& OverriddenFolder()
{
    static fs::path folder;
    return folder;
}

fs::path ReadExecutableFolder()
{
    std::string path(PATH_MAX, '\0');
    // readlink does not add a terminator, so the buffer is cut to the returned length; a failure
    // or an empty result falls back to ".".
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0)
        return ".";
    path.resize(static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // For example, "/opt/kavel/kavel" gives "/opt/kavel", and "/kavel" gives "/" rather than an
    // empty path.
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

fs::path PackagedHelpPage(const fs::path& installFolder)
{
    return installFolder.parent_path() / "share" / "doc" / "kavel" / "kavel.html";
}

bool Exists(const fs::path& path)
{
    std::error_code error;
    return fs::exists(path, error);
}

}  // namespace

fs::path ExecutableFolderPath()
{
    // Computed on the first call only; later calls return the same path.
    static const fs::path executableFolder = ReadExecutableFolder();
    return executableFolder;
}

fs::path ProgramFolderPath()
{
    if (!OverriddenFolder().empty())
        return OverriddenFolder();
    return ExecutableFolderPath();
}

void SetProgramFolder(fs::path folder)
{
    OverriddenFolder() = WithoutTrailingSeparators(folder.native());
}

ScopedProgramFolder::ScopedProgramFolder(fs::path folder) : m_previous(OverriddenFolder())
{
    SetProgramFolder(std::move(folder));
}

ScopedProgramFolder::~ScopedProgramFolder()
{
    OverriddenFolder() = m_previous;
}

fs::path HelpPagePath(const fs::path& installFolder)
{
    const fs::path besideProgram = installFolder / "kavel.html";
    if (!Exists(besideProgram) && Exists(PackagedHelpPage(installFolder)))
        return PackagedHelpPage(installFolder);
    return besideProgram;
}

bool IsPackageInstall(const fs::path& installFolder)
{
    // True only when HelpPagePath chose the packaged page, because no page lies beside the program
    // and one exists under share/doc/kavel.
    return HelpPagePath(installFolder) != installFolder / "kavel.html";
}

}  // namespace kavel
