#include "installer/file_copy.h"

#include "installer/folders.h"
#include "installer/messages.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavel::setup {

namespace {

// Closes a descriptor when the copy ends, however it ends.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return m_fd; }
    bool Close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool CopyContent(int from, int to)
{
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        if (!WriteAll(to, buffer, static_cast<std::size_t>(got)))
            return false;
    }
}

mode_t InstalledMode(mode_t sourceMode)
{
    return (sourceMode & 0777 & ~(S_IWGRP | S_IWOTH)) | S_IWUSR;
}

// Writes the copy into a temporary file beside the destination; the caller
// renames it into place.
bool WriteTemporaryCopy(int source, mode_t mode, int temporary)
{
    return CopyContent(source, temporary) && ::fchmod(temporary, mode) == 0 && ::fsync(temporary) == 0;
}

// As text, which mkostemp fills in.
std::string TemporaryPattern(const std::filesystem::path& destination)
{
    return (destination.parent_path() / ("." + destination.filename().native() + ".XXXXXX")).native();
}

// True when the destination is the source file itself, not a link to it:
// the installed setup program run again over its own folder copies its files
// onto themselves.
bool IsSameFile(const std::filesystem::path& source, const std::filesystem::path& destination)
{
    struct stat from {};
    struct stat to {};
    return ::stat(source.c_str(), &from) == 0 && ::lstat(destination.c_str(), &to) == 0 && from.st_dev == to.st_dev
           && from.st_ino == to.st_ino;
}

// True when `path` is a regular file this process can read. A FIFO is not
// waited for.
bool IsReadableFile(const std::string& path)
{
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    return file.get() >= 0 && ::fstat(file.get(), &info) == 0 && S_ISREG(info.st_mode);
}

// The destination's folders below its base folder. The install folder
// exists by now, but the data folders that stand in for the Windows and
// System directories may not.
bool CreateDestinationFolders(SetupState& g)
{
    const std::string& destination = g.g_szEntryTarget;
    if (!CreateFolderLevels(g, destination.substr(0, g.g_nEntryBaseEnd)))
        return false;
    for (std::size_t slash = destination.find('/', g.g_nEntryBaseEnd); slash != std::string::npos;
         slash = destination.find('/', slash + 1))
        if (!CreateOneFolder(g, destination.substr(0, slash + 1)))
            return false;
    return true;
}

bool ReportFailedCopy(const SetupState& g)
{
    ShowError(g.g_pOwner, PathToQString(g.g_szEntryValue) + " のコピーに失敗しました。");
    return false;
}

}  // namespace

bool IsBeingExecutedAt(int folderFd, const char* name)
{
    struct stat info {};
    if (::fstatat(folderFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
        return false;
    const int fd = ::openat(folderFd, name, O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return false;
    }
    return errno == ETXTBSY;
}

CopyResult CopyFileReplacing(const std::filesystem::path& source, const std::filesystem::path& destination)
{
    if (IsSameFile(source, destination))
        return CopyResult::Copied;
    if (IsBeingExecutedAt(AT_FDCWD, destination.c_str()))
        return CopyResult::InUse;
    Descriptor from(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (from.get() < 0 || ::fstat(from.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return CopyResult::Failed;

    std::string temporaryPath = TemporaryPattern(destination);
    Descriptor temporary(::mkostemp(temporaryPath.data(), O_CLOEXEC));
    if (temporary.get() < 0)
        return CopyResult::Failed;
    const bool written = WriteTemporaryCopy(from.get(), InstalledMode(info.st_mode), temporary.get());
    if (temporary.Close() && written && ::rename(temporaryPath.c_str(), destination.c_str()) == 0)
        return CopyResult::Copied;
    const int error = errno;
    ::unlink(temporaryPath.c_str());
    return error == ETXTBSY || error == EBUSY ? CopyResult::InUse : CopyResult::Failed;
}

bool CopyEntryFile(SetupState& g)
{
    const std::string source = g.g_szSourceDir + g.g_szEntryValue;
    // A source that cannot be copied is found before any folder is made for
    // it, so a failed entry leaves no empty folder behind.
    if (!IsReadableFile(source))
        return ReportFailedCopy(g);
    if (!CreateDestinationFolders(g))
        return false;
    switch (CopyFileReplacing(source, g.g_szEntryTarget)) {
    case CopyResult::Copied:
        return true;
    case CopyResult::InUse:
        ShowError(g.g_pOwner, PathToQString(g.g_szEntryTarget) + " は他で使用中のため上書きできません。");
        return false;
    case CopyResult::Failed:
        break;
    }
    return ReportFailedCopy(g);
}

}  // namespace kavel::setup
