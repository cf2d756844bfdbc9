/*
 * Turns CP932 names into native paths below the program folder. Profile reads and writes are
 * forwarded to the profile module after the file name is resolved, and integers are written as
 * their decimal text. It also creates empty files and chains of folders, reporting failures of the
 * first and ignoring those of the second.
 */
#include "storage/program_files.h"

#include "platform/file_error.h"
#include "platform/native_path.h"
#include "platform/profile_file.h"
#include "platform/program_folder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavel {

namespace fs = std::filesystem;

namespace {

bool IsFolder(const std::string& path)
{
    struct stat info {};
    // stat follows symbolic links, so a link to a folder counts as a folder.
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

fs::path GetProgramFolder()
{
    return ProgramFolderPath();
}

// Joined as text: a name that starts with a backslash still lies below the
// program folder, where the "/" operator would make it absolute.
fs::path ProgramFilePath(std::string_view name)
{
    // An empty name gives the program folder followed by "/".
    return ProgramFolderPath().native() + "/" + PathFromCp932(name).native();
}

fs::path ResolveProfilePath(std::string_view file)
{
    // Only a leading "/" makes a name absolute, so a name starting with a backslash lies in the
    // program folder.
    if (!file.empty() && file.front() == '/')
        return PathFromCp932(file);
    return ProgramFilePath(file);
}

std::string ProfileReadString(std::string_view file, std::string_view section,
                              std::string_view key, std::string_view defaultValue)
{
    return profile::ReadString(ResolveProfilePath(file), section, key, defaultValue);
}

std::int32_t ProfileReadInt(std::string_view file, std::string_view section,
                            std::string_view key, std::int32_t defaultValue)
{
    return profile::ReadInt(ResolveProfilePath(file), section, key, defaultValue);
}

bool ProfileWriteString(std::string_view file, std::string_view section, std::string_view key,
                        std::string_view value)
{
    return profile::WriteString(ResolveProfilePath(file), section, key, value);
}

bool ProfileWriteInt(std::string_view file, std::string_view section, std::string_view key,
                     std::int32_t value)
{
    // The value is written as decimal text, -5 as "-5", through the same path as strings.
    return ProfileWriteString(file, section, key, NumberToText(value));
}

void ProfileWriteEntries(std::string_view file, std::span<const profile::Entry> entries)
{
    profile::WriteEntriesOrRaise(ResolveProfilePath(file), entries);
}

std::string NumberToText(long number)
{
    return std::to_string(number);
}

void CreateEmptyFile(const fs::path& path)
{
    // O_TRUNC empties an existing file; the 0666 mode applies only on creation and is reduced by
    // the umask.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        throw FileError(path, ErrnoText(errno));
    ::close(fd);
}

void CreateFolderPath(const fs::path& folder)
{
    const std::string& path = folder.native();
    // A folder that already exists returns at once without walking its prefixes.
    if (IsFolder(path))
        return;
    // Starting the search at 1 skips the root's own "/". For "/a/b/c/" the prefixes are "/a",
    // "/a/b" and "/a/b/c", while "/a/b/c" stops at "/a/b".
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        // mkdir results are not checked, so a failed prefix makes the later ones fail too.
        if (!IsFolder(prefix))
            ::mkdir(prefix.c_str(), 0777);
    }
}

}  // namespace kavel
