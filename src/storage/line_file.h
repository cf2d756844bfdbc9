#pragma once

// The line file: one text file shared by the whole program, read in lines and
// appended to. On disk a line ends in CR LF; in memory in "\n". Callers open
// it, use it and close it before anybody else opens it.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kavel {

class LineFile {
public:
    // Lines come back in pieces of at most this many bytes.
    static constexpr std::size_t kMaxPiece = 1023;

    LineFile() = default;
    ~LineFile();
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;

    // Opens an existing file for reading; others may read and write it.
    bool OpenForRead(const std::filesystem::path& path);
    // Opens an existing file for reading and appending; fails while another
    // process has it open for update.
    bool OpenForUpdate(const std::filesystem::path& path);

    // The next piece of a line: at most kMaxPiece bytes, ending in "\n" when
    // the line end fits. Nothing at the end of the file or on a read error,
    // which LastError() tells apart.
    std::optional<std::string> ReadLine();

    // The next whole line, however long, without its line end (LF or CR LF).
    // The text stays valid until the next read. Nothing at the end of the
    // file or on a read error, which LastError() tells apart; a line cut
    // short by a read error is never handed out.
    std::optional<std::string_view> ReadWholeLine();

    // The errno of the last failed open or read, 0 when none failed. A path
    // that is no regular file reads as EISDIR for a folder, EINVAL otherwise.
    int LastError() const { return m_error; }

    // Moves to the end of the file and writes `text`, preceded by a line end
    // unless the file is empty. False when the text could not be written.
    bool AppendLine(std::string_view text);

    void Close();
    bool IsOpen() const { return m_fd >= 0; }

private:
    bool Open(const std::filesystem::path& path, int flags);
    bool FillBuffer();

    int m_fd = -1;
    std::string m_buffer;
    std::size_t m_pos = 0;
    std::size_t m_scanned = 0;  // bytes after m_pos known to hold no line end
    bool m_atEnd = false;
    int m_error = 0;
};

}  // namespace kavel
