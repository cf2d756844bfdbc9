#pragma once

// One change of the book's files — kavel.dat, kavel.ini, the memo files and
// the shortcut file — made on disk whole or not at all. The document builds
// each of its operations as one change and commits it before its memory
// follows, so a kill at any moment leaves, at the next start, either the
// whole change or none of it (the protocol is FileSet's). The format version
// in kavel.ini always agrees with kavel.dat, since both are one change.

#include "document/user_file.h"
#include "platform/file_set.h"
#include "platform/profile_file.h"

#include <optional>
#include <string_view>

namespace kavel {

class BookChange {
public:
    BookChange();

    // kavel.dat with these people, and format version 21 in kavel.ini.
    void WritePeople(const PeopleInFileOrder& people);
    // kavel.ini as it is on disk now, for the edits of this change.
    profile::PendingEdit& Settings();
    // data/user/userfile.dat as it is on disk now.
    profile::PendingEdit& ShortcutFile();
    // The memo file of `code` with `boxText`. An empty text empties an
    // existing file, so an erased memo does not come back, and creates none.
    void WriteMemo(std::string_view code, std::string_view boxText, bool fileExists);

    // Raises FileError naming the file that could not be written; every
    // file then stays as it was.
    void Commit();

private:
    FileSet m_files;
    std::optional<profile::PendingEdit> m_settings;
    std::optional<profile::PendingEdit> m_shortcuts;
};

// Where the journal of a change of several files stands.
std::filesystem::path BookJournalPath();

}  // namespace kavel
