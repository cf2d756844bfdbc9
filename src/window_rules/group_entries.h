#pragma once

// Writing a group's entry in [tree] of the settings file: nameN, urlN, memoN
// and codeN. The group dialog writes here first and then tells the document.

#include "document/group_directory.h"
#include "document/user_record.h"

#include <span>

namespace kavel {

inline constexpr int kMaxGroupNameBytes = 100;
inline constexpr int kMaxGroupUrlBytes = 256;
inline constexpr int kMaxGroupMemoBytes = 200;

// The first N whose nameN is empty: where a new group goes, reusing an entry
// that a deletion left empty at the end.
int FirstFreeGroupNumber(const GroupDirectory& tree);

// Writes nameN, urlN, memoN and codeN of `group` in one replacement of the
// settings file. Raises FileError.
void WriteGroupEntry(int number, const GroupRecord& group);

// Writes the entries of `groups` as groups firstNumber, firstNumber + 1, ...
// in one replacement of the settings file. Raises FileError.
void WriteGroupEntries(int firstNumber, std::span<const GroupRecord> groups);

// Writes nameN, urlN and memoN, leaving codeN as it is. Raises FileError.
void WriteGroupTexts(int number, const GroupRecord& group);

}  // namespace kavel
