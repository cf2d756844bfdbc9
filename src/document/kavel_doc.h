#pragma once

// The document: every person and group in memory. It alone changes them,
// through the operations below, and tells its observers before and after each
// change; the panes keep person ids and group codes, never records.

#include "document/document_observer.h"
#include "document/group_directory.h"
#include "document/user_file.h"
#include "document/user_record.h"
#include "platform/large_block.h"
#include "platform/stable_array.h"
#include "storage/identifier.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace kavel {

// Field numbers name a person's fields in the [list] titleN settings.
inline constexpr int kFirstFieldNumber = 1;
inline constexpr int kLastTitledFieldNumber = 11;
inline constexpr int kLastFieldNumber = 12;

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
    // people in memory. When kavel.dat exists but cannot be read, the book
    // stays empty and SaveUsers refuses to write over the file.
    UserFileLoad LoadUsers();
    // Rewrites kavel.dat from the people. Raises FileError; the people in
    // memory and the old file then stay as they were.
    void SaveUsers() const;
    int FormatVersion() const { return m_nFormatVersion; }

    // Appends the person of a quoted (or plain) record line; with hasCode
    // false the line has no code column and the person gets a new code.
    // Nothing for an empty line.
    std::optional<PersonId> AddUserFromLine(std::string_view line, bool hasCode);
    PersonId AddUser(UserRecord person);
    // Replaces the person's fields; nothing for a person no longer here.
    void UpdateUser(PersonId id, UserRecord person);
    void MoveUsersToGroup(std::span<const PersonId> people, std::string_view groupCode);
    void DeleteUsers(std::span<const PersonId> people);
    void DeleteUser(PersonId id) { DeleteUsers({&id, 1}); }
    // Frees every person and group.
    void DeleteAllUsers();

    // Every person in file order.
    std::span<const PersonId> People() const { return m_ids; }
    // The person, or null once it was deleted.
    const UserRecord* Person(PersonId id) const;

    // The text of field 1 to 12 of the person (empty for nobody).
    std::string GetUserFieldText(PersonId id, int field);
    // The same, with group names taken from `groups` instead of the file.
    std::string GetUserFieldText(const UserRecord* person, int field, const GroupDirectory& groups) const;
    static std::string GetDefaultTitle(int field);

    // --- groups ---

    // Reads the groups of [tree], replacing those in memory.
    void LoadGroups();
    const std::vector<GroupRecord>& Groups() const { return m_groups; }
    // The first group with that code, or null.
    const GroupRecord* FindGroup(std::string_view code) const;
    // Appends a group that the settings file already holds.
    void AddGroup(GroupRecord group);
    // Gives the group `code` the name, memo and URL of `group`.
    void UpdateGroup(std::string_view code, const GroupRecord& group);
    // Removes the group from [tree], moving every later group down by one,
    // and from memory. Raises FileError, keeping the group, when the
    // settings file cannot be written.
    void DeleteGroup(std::string_view code);

    // The group the panes show; none for everybody.
    const std::optional<std::string>& SelectedGroupCode() const { return m_selectedGroupCode; }
    void SelectGroup(std::optional<std::string> code) { m_selectedGroupCode = std::move(code); }

    // Lookups in [tree]; each leaves where it stopped in LastGroupCode() and
    // LastGroupName().
    std::string LookUpGroupName(std::string_view code);
    std::string LookUpGroupUrl(std::string_view code);
    std::string LookUpGroupMemo(std::string_view code);
    std::string LookUpGroupCode(std::string_view name);
    const std::string& LastGroupCode() const { return m_strLastGroupCode; }
    const std::string& LastGroupName() const { return m_strLastGroupName; }
    // The number N of codeN in [tree] that holds `code`.
    std::optional<int> FindGroupNumber(std::string_view code);

    // Every group of [tree] read once, for showing many people.
    GroupDirectory SnapshotGroups() const;

    // A new identifier that no person or group uses.
    std::string MakeIdentifier();
    // `count` of them, differing from each other too.
    std::vector<std::string> MakeIdentifiers(std::size_t count);

    // --- an import ---

    // Appends the groups, which [tree] already holds, and the people, and
    // saves kavel.dat once. When the save fails it raises FileError and
    // nothing changed: the people in memory stay as they were and the
    // observers hear nothing. Otherwise they hear of each group and then of
    // all the people at once.
    void AddPeopleAndGroups(std::vector<GroupRecord> groups, std::vector<UserRecord> people);

private:
    PersonId AppendPerson(UserRecord person);
    UserRecord* MutablePerson(PersonId id);
    void ForgetPeople();
    // Writes kavel.dat with the people here followed by `newPeople`.
    void WriteBookWith(std::span<const UserRecord> newPeople) const;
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
