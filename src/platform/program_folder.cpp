#include "program_folder.h"

#include <climits>
#include <unistd.h>

namespace kavel {

namespace {

std::string& OverriddenFolder()
{
    static std::string folder;
    return folder;
}

std::string ExecutableFolder()
{
    std::string path(PATH_MAX, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0)
        return ".";
    path.resize(static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace

std::string ProgramFolderPath()
{
    if (!OverriddenFolder().empty())
        return OverriddenFolder();
    static const std::string executableFolder = ExecutableFolder();
    return executableFolder;
}

void SetProgramFolder(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    OverriddenFolder() = std::move(folder);
}

ScopedProgramFolder::ScopedProgramFolder(std::string folder) : m_previous(OverriddenFolder())
{
    SetProgramFolder(std::move(folder));
}

ScopedProgramFolder::~ScopedProgramFolder()
{
    OverriddenFolder() = m_previous;
}

}  // namespace kavel
