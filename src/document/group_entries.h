#pragma once

// The groups' entries in [tree] of the settings file: nameN, urlN, memoN and
// codeN, written into a pending edit of the file that the document replaces
// together with the rest of a change.

#include "document/group_directory.h"
#include "document/user_record.h"
#include "platform/profile_file.h"

#include <span>

namespace kavel {

// What the group dialog lets into each value.
inline constexpr int kMaxGroupNameBytes = 100;
inline constexpr int kMaxGroupUrlBytes = 256;
inline constexpr int kMaxGroupMemoBytes = 200;

// The first N whose nameN is empty: where a new group goes, reusing an entry
// that a deletion left empty at the end.
int FirstFreeGroupNumber(const GroupDirectory& tree);

// Writes the entries of `groups` as groups firstNumber, firstNumber + 1, ...
void WriteGroupEntries(profile::PendingEdit& settings, int firstNumber, std::span<const GroupRecord> groups);

// Writes nameN, urlN and memoN, leaving codeN as it is.
void WriteGroupTexts(profile::PendingEdit& settings, int number, const GroupRecord& group);

// Removes group `number`: every later group moves down by one, and the keys
// of the last number stay, written empty.
void RemoveGroupEntry(profile::PendingEdit& settings, const GroupDirectory& tree, int number);

}  // namespace kavel
