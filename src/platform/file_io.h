#pragma once

// Whole-file reads and atomic replacement: a file is never left half written.

#include <filesystem>
#include <sys/types.h>
#include <optional>
#include <string>
#include <string_view>

namespace kavel {

// The bytes of a file; nothing when it does not exist or cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// The file `path` finally names: symbolic links are followed one by one, a
// relative link text taken from the link's own folder, so the last name may
// not exist yet (a dangling link). `path` itself when it is no link. Raises
// FileError naming `path` after too many links.
std::filesystem::path FinalLinkTarget(const std::filesystem::path& path);

// A file read for the user, who may have chosen anything: a FIFO or a device
// is refused without waiting for a writer, and no more than a limit is read.
struct UserFileRead {
    enum class Outcome { Read, NotRegular, TooLarge, Failed };
    Outcome outcome = Outcome::Failed;
    std::string bytes;  // the whole file when read
    int error = 0;      // errno when failed
};

// The bytes of the regular file `path` when it holds at most `maxBytes`.
UserFileRead ReadUserFile(const std::filesystem::path& path, std::uintmax_t maxBytes);

// Writes a new version of `path` into a temporary file beside it and renames
// that over the old file on Commit(), so a crash or a full disk at any moment
// leaves either the old file or the new one. When `path` is a symbolic link,
// the link stays and its final target is replaced in the target's own folder.
// The old file's permissions are kept, and a file without its owner's write
// permission is refused as read-only. Without a successful commit the
// temporary file is removed and the old file stays as it was. Failures raise
// FileError naming `path`.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::filesystem::path path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void Write(std::string_view bytes);
    void Commit();
    // Completes the new version under its temporary name, beside the target,
    // without waiting for the disk, and hands that name over: the caller
    // flushes it, moves it into place and removes it when it is not wanted
    // (FileSet). The old file stays as it is.
    std::filesystem::path Finish();

    // The file the commit replaces: `path` or the final target of its links.
    const std::filesystem::path& TargetPath() const { return m_target; }

private:
    void Flush();
    void WriteOut(std::string_view bytes);
    void Abandon() noexcept;
    [[noreturn]] void Fail(int error);

    std::filesystem::path m_path;
    std::filesystem::path m_target;
    std::filesystem::path m_tempPath;
    int m_fd = -1;
    off_t m_written = 0;  // bytes in the temporary file
    std::string m_buffer;
};

// Renames `from` over `to` (both in one folder) and flushes the folder, so the
// new name survives a power loss. Raises FileError naming `to`.
void MoveIntoPlace(const std::filesystem::path& from, const std::filesystem::path& to);

// The folder that holds `path`: "." for a bare name.
std::filesystem::path FolderHolding(const std::filesystem::path& path);

// Flushes the folder's entries to disk. Raises FileError naming the folder.
void FlushFolder(const std::filesystem::path& folder);

// Replaces `path` with `content` through AtomicFileWriter. Raises FileError.
void ReplaceFileAtomically(const std::filesystem::path& path, std::string_view content);

// The same for callers that only report success: false when the file could
// not be replaced, which then stays as it was.
bool TryReplaceFileAtomically(const std::filesystem::path& path, std::string_view content);

// Removes the temporary files that AtomicFileWriter left in `folder` when the
// process was killed before it committed. Only names of the writer's own
// pattern are touched; failures are ignored.
void RemoveStaleTemporaryFiles(const std::filesystem::path& folder);

}  // namespace kavel
