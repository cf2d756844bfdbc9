#pragma once

// The record file kavel.dat (one quoted line of twelve columns per person,
// lines separated by CR LF with none after the last) and the settings that
// describe it in kavel.ini.

#include "document/user_record.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kavel {

inline constexpr std::string_view kSettingsFile = "kavel.ini";
inline constexpr std::string_view kUserFile = "kavel.dat";
// The version the writer stores; 1 or less (or none) means lines without
// the code column.
inline constexpr int kCurrentFormatVersion = 21;

// [app] verion of kavel.ini, 0 when missing.
int ReadFormatVersion();

// Hands every line of kavel.dat that is not blank, trimmed of white space, to
// `addLine` in file order. Lines are whole, however long. A missing or
// unreadable file gives no lines.
void ReadUserFile(const std::function<void(std::string_view line)>& addLine);

// Appends the quoted line of one person: code, name, groupCode, sex,
// bloodType, mail, url, age, address, phone, memo1, memo2.
void AppendUserLine(std::string& line, const UserRecord& user);

// Replaces kavel.dat with the people, atomically, then stores format version
// 21. Raises FileError naming the file that could not be written; kavel.dat
// is then left as it was.
void WriteUserFile(const UserList& users);

// Key prefixN of [tree] in kavel.ini (prefix "code", "name", "url" or
// "memo"), empty when missing.
std::string ReadTreeKey(std::string_view prefix, int number);

// The groups of [tree] up to the first one without a name.
std::vector<GroupRecord> ReadTreeGroups();

// On the first start ([app] run 0) writes the default settings: run, the
// eleven column titles, the double-click action and format version 2.
void RunFirstRunSetup();

}  // namespace kavel
