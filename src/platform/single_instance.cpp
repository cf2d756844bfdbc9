/*
 * Chooses a runtime folder and holds an exclusive flock on a lock file in it for the lifetime of a
 * SingleInstanceLock. The folder is XDG_RUNTIME_DIR when that holds an absolute path. Otherwise it
 * is /tmp/kavel-<uid>, made if missing, then checked to be a real directory of this user with mode
 * 0700.
 */
#include "single_instance.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavel {

namespace {

bool HasRuntimeFolderVariable()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // A relative or empty value is treated as if the variable were unset.
    return runtime != nullptr && *runtime == '/';
}

// A real folder (not a link) of this user that nobody else may enter, as
// freedesktop's base directories ask of a runtime folder.
bool MakePrivateFolder(const std::filesystem::path& folder)
{
    ::mkdir(folder.c_str(), 0700);
    struct stat status {};
    // The result of mkdir is ignored and lstat decides instead: an existing folder passes as well
    // as a new one, while a link or another user's folder fails.
    if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid())
        return false;
    return (status.st_mode & 0777) == 0700 || ::chmod(folder.c_str(), 0700) == 0;
}

}  // namespace

std::filesystem::path UserRuntimeFolder()
{
    if (HasRuntimeFolderVariable())
        return std::getenv("XDG_RUNTIME_DIR");
    const std::filesystem::path folder = "/tmp/kavel-" + std::to_string(::getuid());
    return MakePrivateFolder(folder) ? folder : std::filesystem::path();
}

void ProvideRuntimeFolder()
{
    if (HasRuntimeFolderVariable())
        return;
    const std::filesystem::path folder = UserRuntimeFolder();
    if (!folder.empty())
        ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

SingleInstanceLock::SingleInstanceLock(const std::string& name)
{
    const std::filesystem::path folder = UserRuntimeFolder();
    if (folder.empty())
        return;
    const std::filesystem::path path = folder / (name + ".lock");
    // O_NOFOLLOW makes the open fail when a link stands in place of the lock file.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Only EWOULDBLOCK means another holder; any other flock failure leaves the lock untaken
        // and still not held elsewhere.
        m_heldElsewhere = errno == EWOULDBLOCK;
        ::close(fd);
        return;
    }
    // The descriptor stays open until destruction, and closing it releases the lock.
    m_fd = fd;
}

SingleInstanceLock::~SingleInstanceLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

}  // namespace kavel
