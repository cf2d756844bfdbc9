/*
 * Reads a POSIX file descriptor through one buffer in two ways. ReadLine copies pieces of at most
 * kMaxPiece bytes, and ReadWholeLine hands out views into the buffer that the next refill
 * invalidates. Both share m_buffer and m_pos, and ReadWholeLine also uses m_scanned so it does not
 * search the same bytes twice. AppendLine writes at the end and discards the buffer. Open and
 * Close reset every field, including the stored error.
 */
#include "storage/line_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavel {

namespace {

constexpr std::size_t kReadChunk = 1 << 16;

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        // write may store fewer bytes than asked; the loop continues with the rest, retries EINTR
        // and treats a zero return as failure rather than spinning.
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

}  // namespace

LineFile::~LineFile()
{
    Close();
}

bool LineFile::Open(const std::filesystem::path& path, int flags)
{
    // Close resets m_error to 0, so the check below sees only failures of this open.
    Close();
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) {
        m_error = errno;
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        m_error = errno;
    else if (!S_ISREG(info.st_mode))
        m_error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    // Descriptors of folders, devices or pipes are closed, not kept.
    if (m_error != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

bool LineFile::OpenForRead(const std::filesystem::path& path)
{
    return Open(path, O_RDONLY);
}

bool LineFile::OpenForUpdate(const std::filesystem::path& path)
{
    if (!Open(path, O_RDWR))
        return false;
    // Only one updater at a time, as a share-deny-write open would allow.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        // Close also clears m_error, so LastError reads 0 after the lock is refused.
        Close();
        return false;
    }
    return true;
}

bool LineFile::FillBuffer()
{
    if (m_atEnd)
        return false;
    // Consumed bytes are dropped first, moving the rest to the front; this invalidates views from
    // ReadWholeLine. m_scanned counts from m_pos, so it stays correct.
    m_buffer.erase(0, m_pos);
    m_pos = 0;
    const std::size_t kept = m_buffer.size();
    m_buffer.resize(kept + kReadChunk);
    ssize_t count;
    do {
        count = ::read(m_fd, m_buffer.data() + kept, kReadChunk);
    } while (count < 0 && errno == EINTR);
    if (count < 0)
        m_error = errno;
    m_buffer.resize(kept + static_cast<std::size_t>(count > 0 ? count : 0));
    // End of file and a read error both set m_atEnd, so later calls return false without reading
    // again.
    if (count <= 0)
        m_atEnd = true;
    return count > 0;
}

std::optional<std::string> LineFile::ReadLine()
{
    if (m_fd < 0)
        return std::nullopt;
    std::string piece;
    while (piece.size() < kMaxPiece) {
        if (m_pos == m_buffer.size() && !FillBuffer())
            break;
        // A CR is dropped only when an LF follows it, so look one byte ahead.
        if (m_buffer[m_pos] == '\r' && m_pos + 1 == m_buffer.size())
            FillBuffer();
        const char byte = m_buffer[m_pos++];
        // "ab\r\n" yields "ab\n", while a CR not followed by LF stays in the piece.
        if (byte == '\r' && m_pos < m_buffer.size() && m_buffer[m_pos] == '\n')
            continue;
        piece += byte;
        // A line that reaches 1023 bytes is returned without "\n", and the next call continues the
        // same line.
        if (byte == '\n')
            break;
    }
    // A piece gathered before a read error is withheld; m_error stays set until Close or the next
    // open, so every later call also returns nothing.
    if (piece.empty() || m_error != 0)
        return std::nullopt;
    return piece;
}

std::optional<std::string_view> LineFile::ReadWholeLine()
{
    if (m_fd < 0)
        return std::nullopt;
    for (;;) {
        const char* start = m_buffer.data() + m_pos;
        const std::size_t available = m_buffer.size() - m_pos;
        // If "abc" was already scanned and a refill adds "d\r\nx", the search starts at offset 3,
        // finds the LF at 5 and returns "abcd".
        const void* lineEnd = std::memchr(start + m_scanned, '\n', available - m_scanned);
        if (lineEnd != nullptr) {
            const auto length = static_cast<std::size_t>(static_cast<const char*>(lineEnd) - start);
            std::string_view line(start, length);
            m_pos += length + 1;
            m_scanned = 0;
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            return line;
        }
        m_scanned = available;
        if (!FillBuffer()) {
            const std::size_t rest = m_buffer.size() - m_pos;
            if (rest == 0 || m_error != 0)
                return std::nullopt;
            const std::string_view last(m_buffer.data() + m_pos, rest);
            // At end of file the unterminated last line is returned whole, and the next call finds
            // no rest.
            m_pos = m_buffer.size();
            m_scanned = 0;
            return last;
        }
    }
}

bool LineFile::AppendLine(std::string_view text)
{
    if (m_fd < 0)
        return false;
    const off_t size = ::lseek(m_fd, 0, SEEK_END);
    if (size < 0)
        return false;
    // The buffer is dropped and marked at end, so reads after an append return nothing until the
    // file is opened again.
    m_buffer.clear();
    m_pos = 0;
    m_scanned = 0;
    m_atEnd = true;

    std::string bytes;
    bytes.reserve(text.size() + 8);
    // The line end goes before the text, never after it: "a\nb" appended to a non-empty file
    // writes "\r\na\r\nb".
    if (size > 0)
        bytes += "\r\n";
    for (const char byte : text) {
        if (byte == '\n')
            bytes += '\r';
        bytes += byte;
    }
    return WriteAll(m_fd, bytes);
}

void LineFile::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Every field goes back to its initial value, so the object can be opened again.
    m_fd = -1;
    m_buffer.clear();
    m_pos = 0;
    m_scanned = 0;
    m_atEnd = false;
    m_error = 0;
}

}  // namespace kavel
