#include "program_folder.h"

#include <climits>
#include <string>
#include <unistd.h>

namespace kavel {

namespace fs = std::filesystem;

namespace {

fs::path& OverriddenFolder()
{
    static fs::path folder;
    return folder;
}

fs::path ExecutableFolder()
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

fs::path ProgramFolderPath()
{
    if (!OverriddenFolder().empty())
        return OverriddenFolder();
    static const fs::path executableFolder = ExecutableFolder();
    return executableFolder;
}

void SetProgramFolder(fs::path folder)
{
    std::string text = folder.native();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    OverriddenFolder() = std::move(text);
}

ScopedProgramFolder::ScopedProgramFolder(fs::path folder) : m_previous(OverriddenFolder())
{
    SetProgramFolder(std::move(folder));
}

ScopedProgramFolder::~ScopedProgramFolder()
{
    OverriddenFolder() = m_previous;
}

}  // namespace kavel
