#include "platform/file_set.h"

#include "platform/file_error.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kavel {

// The moments of a change and what the next start makes of each:
//  - killed while staging or flushing (steps 1 and 2): no journal; the
//    temporary files are stale and go, every file is old;
//  - killed while the journal is written (step 3): a temporary journal
//    without its final name, stale as well; every file is old;
//  - killed after the journal's rename: the journal is whole, and the start
//    renames every temporary file that is still there over its target (the
//    ones already renamed are gone, so a second settle finds nothing to do);
//    every file is new.

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kJournalHeader = "kavel file set 1\n";
constexpr std::string_view kJournalEnd = "end\n";

// Beyond this many files one sync of each file system costs less than an
// fsync of each file.
constexpr std::size_t kFewFiles = 8;

// Raises FileError naming `path` with the reason of errno `error`.
[[noreturn]] void Raise(const fs::path& path, int error)
{
    throw FileError(path, ErrnoText(error));
}

void FlushFile(const fs::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        Raise(path, errno);
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    if (error != 0)
        Raise(path, error);
}

// Flushes every file system that holds one of `folders` in one sync each.
void FlushFileSystems(const std::set<fs::path>& folders)
{
    std::set<dev_t> done;
    for (const fs::path& folder : folders) {
        struct stat info {};
        if (::stat(folder.c_str(), &info) != 0)
            Raise(folder, errno);
        if (!done.insert(info.st_dev).second)
            continue;
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            Raise(folder, errno);
        const int error = ::syncfs(fd) == 0 ? 0 : errno;
        ::close(fd);
        if (error != 0)
            Raise(folder, error);
    }
}

bool IsRegularFile(const fs::path& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

struct JournalEntry {
    fs::path temporary;
    fs::path target;
};

// The entries of a whole journal; nothing when its end mark is missing.
std::optional<std::vector<JournalEntry>> ParseJournal(std::string_view bytes)
{
    if (!bytes.starts_with(kJournalHeader) || !bytes.ends_with(kJournalEnd))
        return std::nullopt;
    bytes.remove_prefix(kJournalHeader.size());
    bytes.remove_suffix(kJournalEnd.size());
    std::vector<JournalEntry> entries;
    while (!bytes.empty()) {
        const std::size_t first = bytes.find('\0');
        const std::size_t second = first == std::string_view::npos ? first : bytes.find('\0', first + 1);
        if (second == std::string_view::npos)
            return std::nullopt;
        entries.push_back({fs::path(bytes.substr(0, first)), fs::path(bytes.substr(first + 1, second - first - 1))});
        bytes.remove_prefix(second + 1);
    }
    return entries;
}

// Step 4: every temporary file still there goes over its target, then the
// journal goes.
void PutInPlace(const std::vector<JournalEntry>& entries, const fs::path& journal)
{
    std::set<fs::path> folders;
    for (const JournalEntry& entry : entries) {
        if (IsRegularFile(entry.temporary) && ::rename(entry.temporary.c_str(), entry.target.c_str()) != 0)
            Raise(entry.target, errno);
        folders.insert(FolderHolding(entry.target));
    }
    for (const fs::path& folder : folders)
        FlushFolder(folder);
    if (::unlink(journal.c_str()) != 0 && errno != ENOENT)
        Raise(journal, errno);
}

}  // namespace

FileSet::FileSet(fs::path journal) : m_journal(std::move(journal)) {}

FileSet::~FileSet()
{
    Abandon();
}

void FileSet::Replace(const fs::path& path, std::string_view content)
{
    AtomicFileWriter writer(path);
    writer.Write(content);
    Adopt(writer);
}

void FileSet::Adopt(AtomicFileWriter& writer)
{
    // Room is made before the temporary file is, so that no allocation can
    // fail once it stands; it grows by doubling, as push_back's own would.
    if (m_staged.size() == m_staged.capacity())
        m_staged.reserve(std::max<std::size_t>(16, m_staged.capacity() * 2));
    fs::path target = writer.TargetPath();
    m_staged.push_back({writer.Finish(), std::move(target)});
}

void FileSet::Commit()
{
    if (m_staged.empty())
        return;
    try {
        FlushStagedFiles();
        if (m_staged.size() == 1) {
            MoveIntoPlace(m_staged.front().temporary, m_staged.front().target);
            m_staged.clear();
            return;
        }
        WriteJournal();
    } catch (const FileError&) {
        Abandon();
        throw;
    }
    std::vector<JournalEntry> entries;
    entries.reserve(m_staged.size());
    for (Staged& staged : m_staged)
        entries.push_back({std::move(staged.temporary), std::move(staged.target)});
    m_staged.clear();
    try {
        PutInPlace(entries, m_journal);
    } catch (const FileError&) {
        // The change stands in the journal; the next start finishes it.
    }
}

void FileSet::FlushStagedFiles() const
{
    std::set<fs::path> folders;
    for (const Staged& staged : m_staged)
        folders.insert(FolderHolding(staged.target));
    if (m_staged.size() > kFewFiles) {
        FlushFileSystems(folders);
        return;
    }
    for (const Staged& staged : m_staged)
        FlushFile(staged.temporary);
    for (const fs::path& folder : folders)
        FlushFolder(folder);
}

void FileSet::WriteJournal() const
{
    std::string bytes(kJournalHeader);
    for (const Staged& staged : m_staged) {
        bytes += staged.temporary.native();
        bytes += '\0';
        bytes += staged.target.native();
        bytes += '\0';
    }
    bytes += kJournalEnd;
    ReplaceFileAtomically(m_journal, bytes);
}

void FileSet::Abandon() noexcept
{
    for (const Staged& staged : m_staged)
        ::unlink(staged.temporary.c_str());
    m_staged.clear();
}

void SettleFileSet(const fs::path& journal)
{
    const std::optional<std::string> bytes = ReadWholeFile(journal);
    if (!bytes) {
        if (errno == ENOENT)
            return;
        Raise(journal, errno);
    }
    const std::optional<std::vector<JournalEntry>> entries = ParseJournal(*bytes);
    if (!entries) {
        if (::unlink(journal.c_str()) != 0)
            Raise(journal, errno);
        return;
    }
    PutInPlace(*entries, journal);
}

}  // namespace kavel
