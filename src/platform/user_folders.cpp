#include "platform/user_folders.h"

#include <cstdlib>
#include <pwd.h>
#include <string_view>
#include <unistd.h>

namespace kavel {

namespace fs = std::filesystem;

namespace {

// An XDG variable counts only when it holds an absolute path; otherwise the
// default below the home folder applies, as the base-directory rules say.
fs::path XdgFolder(const char* variable, std::string_view defaultBelowHome)
{
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] == '/')
        return WithoutTrailingSeparators(value);
    return HomeFolder() / defaultBelowHome;
}

}  // namespace

std::string WithoutTrailingSeparators(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

fs::path HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0')
        return WithoutTrailingSeparators(home);
    if (const passwd* account = ::getpwuid(::getuid()); account != nullptr && account->pw_dir != nullptr)
        return WithoutTrailingSeparators(account->pw_dir);
    return "/";
}

fs::path DataHome()
{
    return XdgFolder("XDG_DATA_HOME", ".local/share");
}

fs::path ConfigHome()
{
    return XdgFolder("XDG_CONFIG_HOME", ".config");
}

}  // namespace kavel
