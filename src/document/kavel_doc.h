#pragma once

// The document: the whole book in memory — people, groups, memos and
// shortcuts. It alone changes them and alone writes the book's files: each
// operation below is one change on disk, made whole or not at all
// (book_change.h), and only once it stands does the memory follow, so a
// failed operation raises FileError and leaves both as they were. Observers
// hear before and after each change; the panes keep person ids and group
// codes, never records. After the load nothing is read from the files again.

#include "document/document_observer.h"
#include "document/group_directory.h"
#include "document/shortcut_file.h"
#include "document/user_file.h"
#include "document/user_record.h"
#include "platform/large_block.h"
#include "platform/stable_array.h"
#include "platform/text_map.h"
#include "storage/identifier.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kavel {

class BookChange;

// What the editor's memo and shortcut pages give with a person: each is
// stored when given and left as it is when not.
struct PersonPages {
    std::optional<std::string> memo;                  // the memo box text
    std::optional<std::vector<Shortcut>> shortcuts;  // the whole list, in order
};

class CKavelDoc {
public:
    CKavelDoc();
    ~CKavelDoc();
    CKavelDoc(const CKavelDoc&) = delete;
    CKavelDoc& operator=(const CKavelDoc&) = delete;

    void AddObserver(DocumentObserver& observer);
    void RemoveObserver(DocumentObserver& observer);

    // --- people ---

    // Reads the format version and every person of kavel.dat, replacing the
    // people in memory, and every memo file and the shortcut file. When
    // kavel.dat exists but cannot be read, the book stays empty and nothing
    // is saved over the file.
    UserFileLoad LoadUsers();
    // Rewrites kavel.dat from the people. Raises FileError; the people in
    // memory and the old file then stay as they were.
    void SaveUsers() const;
    int FormatVersion() const { return m_nFormatVersion; }

    // Appends the person of a quoted (or plain) record line, in memory only,
    // as a load does; with hasCode false the line has no code column and the
    // person gets a new code. Nothing for an empty line.
    std::optional<PersonId> AddUserFromLine(std::string_view line, bool hasCode);

    // The operations below save their change before the memory follows and
    // raise FileError, changing nothing, when it cannot be saved.

    // Appends the person with its memo and shortcuts.
    PersonId AddUser(UserRecord person, PersonPages pages = {});
    // Replaces the person's fields, and its memo and shortcuts when given;
    // nothing for a person no longer here.
    void UpdateUser(PersonId id, UserRecord person, PersonPages pages = {});
    // Replaces the fields of several people as one change: all of them are
    // saved, or none. People no longer here, and repeats, are left out.
    void UpdateUsers(std::vector<std::pair<PersonId, UserRecord>> people);
    void MoveUsersToGroup(std::span<const PersonId> people, std::string_view groupCode);
    // Their memo files stay on disk, as they always have.
    void DeleteUsers(std::span<const PersonId> people);
    void DeleteUser(PersonId id) { DeleteUsers({&id, 1}); }
    // Frees every person and group, in memory only (the exit).
    void DeleteAllUsers();

    // Every person in file order.
    std::span<const PersonId> People() const { return m_ids; }
    // The person, or null once it was deleted.
    const UserRecord* Person(PersonId id) const;

    // The memo box text of the memo file of the person with that code;
    // empty without one.
    const std::string& Memo(std::string_view code) const;
    // The registered shortcuts of the person with that code, in order.
    std::vector<Shortcut> Shortcuts(std::string_view code) const;

    // The text of field 1 to 12 of the person (empty for nobody).
    std::string GetUserFieldText(PersonId id, int field);
    // The same, with group names taken from `groups`.
    std::string GetUserFieldText(const UserRecord* person, int field, const GroupDirectory& groups) const;
    static std::string GetDefaultTitle(int field);

    // --- groups ---

    // Reads the groups of [tree], replacing those in memory.
    void LoadGroups();
    const std::vector<GroupRecord>& Groups() const { return m_groups; }
    // The first group with that code, or null.
    const GroupRecord* FindGroup(std::string_view code) const;
    // Writes the group, with a new code, at the first free number of [tree]
    // and appends it. Returns its code.
    std::string AddGroup(GroupRecord group);
    // Gives the group `code` the name, memo and URL of `group`. False, with
    // nothing written, when [tree] no longer lists the code: writing
    // elsewhere would overwrite or invent another group.
    bool UpdateGroup(std::string_view code, const GroupRecord& group);
    // Removes the group from [tree], moving every later group down by one,
    // and from memory.
    void DeleteGroup(std::string_view code);

    // The group the panes show; none for everybody.
    const std::optional<std::string>& SelectedGroupCode() const { return m_selectedGroupCode; }
    void SelectGroup(std::optional<std::string> code) { m_selectedGroupCode = std::move(code); }

    // Lookups in [tree] as it was loaded and written since; each leaves where
    // it stopped in LastGroupCode() and LastGroupName().
    std::string LookUpGroupName(std::string_view code);
    std::string LookUpGroupUrl(std::string_view code);
    std::string LookUpGroupMemo(std::string_view code);
    std::string LookUpGroupCode(std::string_view name);
    const std::string& LastGroupCode() const { return m_strLastGroupCode; }
    const std::string& LastGroupName() const { return m_strLastGroupName; }
    // The number N of codeN in [tree] that holds `code`.
    std::optional<int> FindGroupNumber(std::string_view code);

    // [tree] as it was loaded and written since, for showing many people.
    const GroupDirectory& GroupTree() const { return m_tree; }

    // A new identifier that no person or group uses.
    std::string MakeIdentifier();
    // `count` of them, differing from each other too.
    std::vector<std::string> MakeIdentifiers(std::size_t count);

    // --- an import ---

    // Appends the groups (their codes made by MakeIdentifiers) to [tree] and
    // the people with their memo texts (by code; empty texts write no file),
    // as one change. `step` is asked before each memo file; a stop there
    // cancels the whole change and returns false. Observers hear of each
    // group and then of all the people at once.
    bool AddPeopleAndGroups(std::vector<GroupRecord> groups, std::vector<UserRecord> people,
                            const std::unordered_map<std::string, std::string>& memos,
                            const std::function<bool(std::size_t done, std::size_t total)>& step = {});

private:
    PersonId AppendPerson(UserRecord person);
    UserRecord* MutablePerson(PersonId id);
    void ForgetPeople();
    // Stages kavel.dat with the `count` people that `at` gives in file order.
    void StageBook(BookChange& change, std::size_t count,
                   const std::function<const UserRecord&(std::size_t place)>& at) const;
    // Stages kavel.dat with the people here followed by `newPeople`.
    void StageBookWith(BookChange& change, std::span<const UserRecord> newPeople) const;
    // Stages the memo and shortcuts of `code` that differ from those held.
    void StagePages(BookChange& change, std::string_view code, const PersonPages& pages) const;
    // Takes them into memory once saved, telling the observers.
    void TakePages(PersonId id, PersonPages pages, BookChange& change);
    // [tree] as kavel.ini holds it now, which decides the numbers.
    static GroupDirectory TreeOnDisk(BookChange& change);
    // Makes [tree] of the settings just written the one in memory.
    void TakeTree(BookChange& change);
    // Room for a block of `size` bytes in the buffers the people read from
    // the record file borrow their texts and sex from.
    char* ReserveTextBlock(std::size_t size);
    // Hands back the room left in the buffer being filled, which mostly
    // stays empty after a load: people made or changed later own their
    // blocks.
    void GiveBackTextRoom() noexcept;
    // `people` without the deleted ones and without repeats.
    std::vector<PersonId> PeopleStillHere(std::span<const PersonId> people) const;
    bool IsCodeInUse(std::string_view code) const;
    void AboutToChange(const ChangeNotice& notice);
    void Changed(const ChangeNotice& notice);

    StableArray<UserRecord> m_records;  // indexed by id; they never move
    std::vector<bool> m_present;       // indexed by id; false once deleted
    LargeVector<PersonId> m_ids;       // the people here, in file order
    // The texts of people read from lines, in blocks of a few megabytes.
    std::vector<LargeBlock> m_textBuffers;
    char* m_textFree = nullptr;  // the free end of the last buffer
    std::size_t m_textBufferRoom = 0;
    std::vector<GroupRecord> m_groups;
    GroupDirectory m_tree;
    // The box text of every memo file, by code, and why the files that
    // could not be read could not: those are never written over.
    TextMap<std::string> m_memos;
    TextMap<std::string> m_unreadableMemos;
    profile::Snapshot m_shortcutFile;
    std::optional<std::string> m_selectedGroupCode;
    std::string m_strLastGroupCode;
    std::string m_strLastGroupName;
    int m_nFormatVersion = 0;
    bool m_loading = false;
    std::optional<UserFileLoad> m_failedLoad;

    std::vector<DocumentObserver*> m_observers;
    IdentifierMaker m_identifiers;
    // Codes known while a record file without codes is converted.
    std::unordered_set<std::string>* m_codesBeingLoaded = nullptr;
};

}  // namespace kavel
