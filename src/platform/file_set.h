#pragma once

// Replaces several files as one change: a crash or a kill at any moment
// leaves, after the next SettleFileSet, either every file new or every file
// as it was. How (see file_set.cpp for the moments in between):
//  1. Each new version is written whole under a temporary name beside the
//     file it replaces (the final target of a symbolic link).
//  2. All of them, and the folders that name them, are flushed to disk in one
//     go: a sync of each file system for many files, an fsync each for few.
//  3. The journal, a list of "temporary name, target" pairs that ends in an
//     end mark, is written under a temporary name, flushed, and renamed to
//     its own name: from this moment the change has happened.
//  4. Each temporary file is renamed over its target, the folders are
//     flushed, and the journal is removed.
// SettleFileSet finishes step 4 when it finds a whole journal, and otherwise
// leaves the temporary files to RemoveStaleTemporaryFiles. A change of one
// file needs no journal: its rename is the change.

#include "platform/file_io.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace kavel {

class FileSet {
public:
    // `journal`: where the journal of a change of several files is written;
    // the folder of every file of the set should be cleaned of stale
    // temporary files after SettleFileSet at start.
    explicit FileSet(std::filesystem::path journal);
    ~FileSet();
    FileSet(const FileSet&) = delete;
    FileSet& operator=(const FileSet&) = delete;

    // Stages `content` as the new version of `path`. Raises FileError naming
    // `path` (read-only, not writable, disk full, …); nothing lands then.
    void Replace(const std::filesystem::path& path, std::string_view content);
    // Stages what `writer` wrote as the new version of its file.
    void Adopt(AtomicFileWriter& writer);

    bool IsEmpty() const { return m_staged.empty(); }

    // Makes every staged file the file it replaces, as one change. Raises
    // FileError when the change could not be made; every file then stays as
    // it was. Once the journal stands the change is made: a failure after it
    // is left for SettleFileSet and not raised.
    void Commit();

private:
    struct Staged {
        std::filesystem::path temporary;
        std::filesystem::path target;
    };
    void FlushStagedFiles() const;
    void WriteJournal() const;
    void Abandon() noexcept;

    std::filesystem::path m_journal;
    std::vector<Staged> m_staged;
};

// Finishes the change whose journal stands at `journal`, or does nothing
// without one. A journal without its end mark was never a change and goes.
// Raises FileError when a file of a finished change cannot be put in place;
// the book must then not be loaded.
void SettleFileSet(const std::filesystem::path& journal);

}  // namespace kavel
