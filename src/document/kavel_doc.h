#pragma once

// The document: every person and group in memory, loading and saving the
// people, the text of a person's field for a list column, and the group
// lookups and deletion in section [tree] of the settings file.

#include "document/group_directory.h"
#include "document/user_record.h"
#include "storage/identifier.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace kavel {

class CLeftView;

// A tree node as the group tree knows it; the document only keeps it.
using TreeItemHandle = const void*;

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

    // Reads the format version and every person of kavel.dat.
    void LoadUsers();
    // Rewrites kavel.dat from m_users. Raises FileError; the people in memory
    // and the old file then stay as they were.
    void SaveUsers();

    // Appends the person of a quoted (or plain) record line; with hasCode
    // false the line has no code column and the person gets a new code.
    // Nothing for an empty line.
    UserRecord* AddUserFromLine(std::string_view line, bool hasCode);

    // The text of field 1 to 12 of `person` (empty for no person).
    std::string GetUserFieldText(const UserRecord* person, int field);
    // The same, with group names taken from `groups` instead of the file.
    std::string GetUserFieldText(const UserRecord* person, int field,
                                 const GroupDirectory& groups) const;
    static std::string GetDefaultTitle(int field);

    void DeleteUser(const UserRecord* person);
    void DeleteAllUsers();

    std::string LookUpGroupName(std::string_view code);
    std::string LookUpGroupUrl(std::string_view code);
    std::string LookUpGroupMemo(std::string_view code);
    std::string LookUpGroupCode(std::string_view name);
    std::optional<int> FindGroupNumber(const GroupRecord& group);
    // Removes the group from [tree], moving every later group down by one,
    // and from m_groups. Raises FileError, keeping the group, when the
    // settings file cannot be written.
    void DeleteGroup(const GroupRecord* group);

    // Every group of [tree] read once, for showing many people.
    GroupDirectory SnapshotGroups() const;

    // A new identifier that no person or group uses.
    std::string MakeCode();

    CLeftView* m_pTreeView = nullptr;
    std::string m_strLastGroupCode;
    std::string m_strLastGroupName;
    UserList m_users;
    GroupList m_groups;
    TreeItemHandle m_hSelectedGroup = nullptr;
    GroupRecord m_groupBuffer;
    int m_nFormatVersion = 0;

private:
    // Reads keys `valueKey`N for the first N whose `matchKey`N equals `match`
    // or is empty; m_strLastGroupCode/Name record where it stopped.
    std::string LookUpGroupBy(std::string_view match, bool byName, std::string_view valueKey);
    bool IsCodeInUse(std::string_view code) const;

    IdentifierMaker m_identifiers;
    // Codes known while a record file without codes is converted.
    std::unordered_set<std::string>* m_codesBeingLoaded = nullptr;
};

}  // namespace kavel
