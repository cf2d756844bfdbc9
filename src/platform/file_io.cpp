#include "file_io.h"

#include "file_error.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavel {

namespace {

constexpr std::size_t kWriteChunk = 1 << 16;

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string content;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[kWriteChunk];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (count == 0)
            break;
        content.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    return content;
}

AtomicFileWriter::AtomicFileWriter(std::string path) : m_path(std::move(path))
{
    // A file without its owner's write permission is read-only to the user,
    // whoever runs the program.
    struct stat old {};
    const bool exists = ::stat(m_path.c_str(), &old) == 0;
    if (exists && !(old.st_mode & S_IWUSR))
        throw FileError(m_path, "the file is read-only");

    std::string pattern = FolderOf(m_path) + "/." + BaseNameOf(m_path) + ".XXXXXX";
    m_fd = ::mkstemp(pattern.data());
    if (m_fd < 0)
        Fail("cannot create a file in its folder", errno);
    m_tempPath = pattern;
    ::fcntl(m_fd, F_SETFD, FD_CLOEXEC);

    mode_t mode = 0666;
    if (exists) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    if (::fchmod(m_fd, mode) != 0)
        Fail("cannot set the permissions", errno);
    m_buffer.reserve(kWriteChunk);
}

AtomicFileWriter::~AtomicFileWriter()
{
    Abandon();
}

void AtomicFileWriter::Write(std::string_view bytes)
{
    if (m_fd < 0)
        throw FileError(m_path, "the file is no longer open for writing");
    m_buffer.append(bytes);
    if (m_buffer.size() >= kWriteChunk)
        Flush();
}

void AtomicFileWriter::Flush()
{
    std::size_t done = 0;
    while (done < m_buffer.size()) {
        const ssize_t count = ::write(m_fd, m_buffer.data() + done, m_buffer.size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            Fail("cannot write", errno);
        done += static_cast<std::size_t>(count);
    }
    m_buffer.clear();
}

void AtomicFileWriter::Commit()
{
    if (m_fd < 0)
        throw FileError(m_path, "the file is no longer open for writing");
    Flush();
    if (::fsync(m_fd) != 0)
        Fail("cannot flush to disk", errno);
    if (::close(m_fd) != 0) {
        m_fd = -1;
        Fail("cannot close", errno);
    }
    m_fd = -1;
    if (::rename(m_tempPath.c_str(), m_path.c_str()) != 0)
        Fail("cannot replace the old file", errno);
    m_tempPath.clear();
}

void AtomicFileWriter::Abandon() noexcept
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempPath.empty()) {
        ::unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
}

void AtomicFileWriter::Fail(const char* what, int error)
{
    Abandon();
    throw FileError(m_path, std::string(what) + ": " + ErrnoText(error));
}

void ReplaceFileAtomically(const std::string& path, std::string_view content)
{
    AtomicFileWriter writer(path);
    writer.Write(content);
    writer.Commit();
}

bool TryReplaceFileAtomically(const std::string& path, std::string_view content)
{
    try {
        ReplaceFileAtomically(path, content);
    } catch (const FileError&) {
        return false;
    }
    return true;
}

}  // namespace kavel
