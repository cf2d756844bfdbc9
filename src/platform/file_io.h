#pragma once

// Whole-file reads and atomic replacement: a file is never left half written.

#include <optional>
#include <string>
#include <string_view>

namespace kavel {

// The bytes of a file; nothing when it does not exist or cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Writes a new version of `path` into a temporary file beside it and renames
// that over the old file on Commit(), so a crash or a full disk at any moment
// leaves either the old file or the new one. The old file's permissions are
// kept, and a file without its owner's write permission is refused as
// read-only. Without a successful Commit() the temporary file is removed and
// the old file stays as it was. Failures raise FileError naming `path`.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::string path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void Write(std::string_view bytes);
    void Commit();

private:
    void Flush();
    void Abandon() noexcept;
    [[noreturn]] void Fail(const char* what, int error);

    std::string m_path;
    std::string m_tempPath;
    int m_fd = -1;
    std::string m_buffer;
};

// Replaces `path` with `content` through AtomicFileWriter. Raises FileError.
void ReplaceFileAtomically(const std::string& path, std::string_view content);

// The same for callers that only report success: false when the file could
// not be replaced, which then stays as it was.
bool TryReplaceFileAtomically(const std::string& path, std::string_view content);

}  // namespace kavel
