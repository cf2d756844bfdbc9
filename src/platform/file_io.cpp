/*
 * Reads files whole, reads user-chosen files under a size limit, and replaces files atomically.
 * AtomicFileWriter makes a hidden temporary beside the final target of a link chain and buffers
 * writes into it. Commit then flushes, fsyncs, renames the temporary over the target and syncs the
 * folder, while Finish only closes it and hands its path to the caller, who can pass it to
 * MoveIntoPlace. Exactly one of Commit or Finish may follow the writes; otherwise the destructor
 * deletes the temporary. RemoveStaleTemporaryFiles deletes temporaries that an interrupted run
 * left behind.
 */
#include "file_io.h"

#include "file_error.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kavel {

namespace fs = std::filesystem;

namespace {

// 64 KiB: the point at which buffered writes go to disk, and the size of the read buffers on the
// stack.
constexpr std::size_t kWriteChunk = 1 << 16;

// The kernel's own limit on links followed while resolving one name.
constexpr int kMaxLinks = 40;

// A temporary file is named ".<target name>.kavel-saving-XXXXXX", the last
// six characters chosen by mkstemp, so that the next start can tell the
// program's own leftovers from anything else in the folder.
constexpr std::string_view kTemporaryMark = ".kavel-saving-";
// mkstemp requires the template to end in exactly these six X characters.
constexpr std::string_view kUniqueTemplate = "XXXXXX";

// As text, which mkstemp fills in.
std::string TemporaryPattern(const fs::path& target)
{
    // For "/home/u/book.dat" this gives "/home/u/.book.dat.kavel-saving-XXXXXX". Keeping the
    // temporary in the same folder keeps rename on one file system.
    const std::string name = "." + target.filename().native() + std::string(kTemporaryMark)
        + std::string(kUniqueTemplate);
    return (FolderHolding(target) / name).native();
}

bool IsAsciiLetterOrDigit(char byte)
{
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9');
}

bool IsTemporaryName(std::string_view name)
{
    const std::size_t tail = kTemporaryMark.size() + kUniqueTemplate.size();
    // The mark and the unique part take 20 bytes, so a match needs at least 22: the dot, one byte
    // of name, then the tail, as in ".a.kavel-saving-Ab12Cd".
    if (name.size() <= tail + 1 || name.front() != '.')
        return false;
    const std::string_view unique = name.substr(name.size() - kUniqueTemplate.size());
    return name.substr(name.size() - tail, kTemporaryMark.size()) == kTemporaryMark
        && std::all_of(unique.begin(), unique.end(), IsAsciiLetterOrDigit);
}

// The text of the symbolic link `path`; nothing when it is no link.
std::optional<fs::path> LinkText(const fs::path& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return std::nullopt;
    // A link's st_size is the length of its text. readlink writes no terminating NUL, so the
    // length it returns sets the final size.
    std::string text(static_cast<std::size_t>(info.st_size) + 1, '\0');
    const ssize_t length = ::readlink(path.c_str(), text.data(), text.size());
    if (length < 0)
        return std::nullopt;
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// 0, or the errno of a failure to flush the folder's entries to disk.
int SyncFolder(const fs::path& folder)
{
    // A folder must be opened to be fsynced; this makes a rename's new entry durable.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

}  // namespace

fs::path FolderHolding(const fs::path& path)
{
    // A bare name such as "book.dat" has no parent, so "." stands for the current folder instead
    // of an empty path.
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

void FlushFolder(const fs::path& folder)
{
    if (const int error = SyncFolder(folder))
        throw FileError(folder, ErrnoText(error));
}

fs::path FinalLinkTarget(const fs::path& path)
{
    fs::path current = path;
    // A chain of up to kMaxLinks links resolves; a longer one, or a loop, ends in ELOOP.
    for (int links = 0; links <= kMaxLinks; ++links) {
        const std::optional<fs::path> text = LinkText(current);
        if (!text)
            return current;
        // An absolute link text replaces the folder.
        current = FolderHolding(current) / *text;
    }
    throw FileError(path, ErrnoText(ELOOP));
}

std::optional<std::string> ReadWholeFile(const fs::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string content;
    struct stat info {};
    // st_size is only a reliable size hint for regular files, so only they get a reservation.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[kWriteChunk];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        // Reads interrupted by a signal are retried. Any other read error discards what was read.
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

UserFileRead ReadUserFile(const fs::path& path, std::uintmax_t maxBytes)
{
    UserFileRead read;
    // Without O_NONBLOCK the open of a FIFO waits for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        read.error = errno;
        return read;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        read.error = errno;
    } else if (!S_ISREG(info.st_mode)) {
        read.outcome = UserFileRead::Outcome::NotRegular;
    } else if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        read.outcome = UserFileRead::Outcome::TooLarge;
    } else {
        read.bytes.reserve(static_cast<std::size_t>(info.st_size));
        char buffer[kWriteChunk];
        read.outcome = UserFileRead::Outcome::Read;
        for (;;) {
            const ssize_t count = ::read(fd, buffer, sizeof buffer);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0) {
                read.error = errno;
                read.outcome = UserFileRead::Outcome::Failed;
                break;
            }
            if (count == 0)
                break;
            read.bytes.append(buffer, static_cast<std::size_t>(count));
            // A file that grows while it is read holds no more than its limit.
            if (read.bytes.size() > maxBytes) {
                read.outcome = UserFileRead::Outcome::TooLarge;
                break;
            }
        }
    }
    // Only a complete read returns bytes, so callers never see a partial file.
    if (read.outcome != UserFileRead::Outcome::Read)
        read.bytes = std::string();
    ::close(fd);
    return read;
}

AtomicFileWriter::AtomicFileWriter(fs::path path)
    : m_path(std::move(path)), m_target(FinalLinkTarget(m_path))
{
    // A file without its owner's write permission is read-only to the user,
    // whoever runs the program.
    struct stat old {};
    const bool exists = ::stat(m_target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        throw FileError(m_path, ErrnoText(EISDIR));
    if (exists && !(old.st_mode & S_IWUSR))
        throw FileError(m_path, ErrnoText(EROFS));

    std::string pattern = TemporaryPattern(m_target);
    // mkstemp creates the file exclusively with mode 0600. The mode is widened below.
    m_fd = ::mkstemp(pattern.data());
    if (m_fd < 0)
        Fail(errno);
    m_tempPath = pattern;
    ::fcntl(m_fd, F_SETFD, FD_CLOEXEC);

    mode_t mode = 0666;
    if (exists) {
        // An existing file keeps all its permission bits, including setuid, setgid and sticky.
        mode = old.st_mode & 07777;
    } else {
        // umask can only be read by setting it, so it is restored at once. With umask 022 a new
        // file gets 0644, as open would give it.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    if (::fchmod(m_fd, mode) != 0)
        Fail(errno);
    m_buffer.reserve(kWriteChunk);
}

AtomicFileWriter::~AtomicFileWriter()
{
    Abandon();
}

void AtomicFileWriter::Write(std::string_view bytes)
{
    if (m_fd < 0)
        throw std::logic_error("write after the commit of " + m_path.native());
    // With the buffer empty, a large write can go straight to disk without a copy and without
    // reordering bytes.
    if (m_buffer.empty() && bytes.size() >= kWriteChunk) {
        WriteOut(bytes);
        return;
    }
    m_buffer.append(bytes);
    if (m_buffer.size() >= kWriteChunk)
        Flush();
}

void AtomicFileWriter::Flush()
{
    WriteOut(m_buffer);
    m_buffer.clear();
}

void AtomicFileWriter::WriteOut(std::string_view bytes)
{
    std::size_t done = 0;
    // write may take fewer bytes than asked, so the loop continues from where it stopped.
    while (done < bytes.size()) {
        const ssize_t count = ::write(m_fd, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            Fail(errno);
        done += static_cast<std::size_t>(count);
    }
    // The disk starts on what is written while the rest is made, so the
    // flush at the commit has little left to wait for. Only a hint: the
    // commit's flush still decides.
    ::sync_file_range(m_fd, m_written, static_cast<off_t>(done), SYNC_FILE_RANGE_WRITE);
    // m_written is the file offset at which the next sync hint begins.
    m_written += static_cast<off_t>(done);
}

void AtomicFileWriter::Commit()
{
    if (m_fd < 0)
        throw std::logic_error("second commit of " + m_path.native());
    // Data is flushed and fsynced before the rename, so the target holds either the old content or
    // the complete new content.
    Flush();
    if (::fsync(m_fd) != 0)
        Fail(errno);
    const int closed = ::close(m_fd);
    // The descriptor is marked closed before the result is checked, so that Fail's Abandon does
    // not close it a second time.
    m_fd = -1;
    if (closed != 0)
        Fail(errno);
    if (::rename(m_tempPath.c_str(), m_target.c_str()) != 0)
        Fail(errno);
    // Cleared once renamed, so that a later Abandon cannot unlink the file that now stands at the
    // target.
    m_tempPath.clear();
    if (const int error = SyncFolder(FolderHolding(m_target)))
        throw FileError(m_path, ErrnoText(error));
}

fs::path AtomicFileWriter::Finish()
{
    if (m_fd < 0)
        throw std::logic_error("second commit of " + m_path.native());
    Flush();
    const int closed = ::close(m_fd);
    m_fd = -1;
    if (closed != 0)
        Fail(errno);
    // No fsync here. The writer forgets the path, so the destructor leaves the file for the caller
    // to move or remove.
    return std::exchange(m_tempPath, fs::path());
}

void AtomicFileWriter::Abandon() noexcept
{
    // Errors are ignored here, because this runs from the destructor and from Fail.
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_tempPath.empty()) {
        ::unlink(m_tempPath.c_str());
        m_tempPath.clear();
    }
}

void AtomicFileWriter::Fail(int error)
{
    Abandon();
    throw FileError(m_path, ErrnoText(error));
}

void MoveIntoPlace(const fs::path& from, const fs::path& to)
{
    // The file's own data is not fsynced here. Only the folder entry is made durable.
    if (::rename(from.c_str(), to.c_str()) != 0)
        throw FileError(to, ErrnoText(errno));
    if (const int error = SyncFolder(FolderHolding(to)))
        throw FileError(to, ErrnoText(error));
}

void ReplaceFileAtomically(const fs::path& path, std::string_view content)
{
    AtomicFileWriter writer(path);
    writer.Write(content);
    writer.Commit();
}

bool TryReplaceFileAtomically(const fs::path& path, std::string_view content)
{
    try {
        ReplaceFileAtomically(path, content);
    } catch (const FileError&) {
        return false;
    }
    return true;
}

void RemoveStaleTemporaryFiles(const fs::path& folder)
{
    // A folder that cannot be opened is skipped silently, since cleanup is best effort.
    DIR* entries = ::opendir(folder.c_str());
    if (entries == nullptr)
        return;
    const int folderFd = ::dirfd(entries);
    while (const dirent* entry = ::readdir(entries)) {
        struct stat info {};
        // lstat semantics leave links and folders that happen to match the name pattern untouched.
        if (IsTemporaryName(entry->d_name)
            && ::fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode))
            ::unlinkat(folderFd, entry->d_name, 0);
    }
    ::closedir(entries);
}

}  // namespace kavel
