#pragma once

// The address book's files: the program folder (the data folder, see data_folder.h),
// paths below it, the profile files named relative to it, folder and file creation.

#include "platform/profile_file.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <span>
#include <utility>

namespace kavel {

// The data folder (ProgramFolderPath), without a trailing separator.
std::filesystem::path GetProgramFolder();

// The program folder joined with `name`, a CP932 name whose backslashes become
// the native separator ("data\\user\\userfile.dat" lies in <program
// folder>/data/user). A name ending in a backslash gives a folder path ending
// in a separator.
std::filesystem::path ProgramFilePath(std::string_view name);

// A profile file name (CP932) as a full path: one beginning with "/" is taken
// as it is, any other name lies in the program folder.
std::filesystem::path ResolveProfilePath(std::string_view file);

// The value, or the default when the file, section or key is missing.
std::string ProfileReadString(std::string_view file, std::string_view section,
                              std::string_view key, std::string_view defaultValue);
std::int32_t ProfileReadInt(std::string_view file, std::string_view section,
                            std::string_view key, std::int32_t defaultValue);
// Writes key=value, creating the file and the section when missing; an empty
// value writes "key=" and the key stays. False when the file could not be
// written.
bool ProfileWriteString(std::string_view file, std::string_view section, std::string_view key,
                        std::string_view value);
bool ProfileWriteInt(std::string_view file, std::string_view section, std::string_view key,
                     std::int32_t value);
// Writes the entries, of one section or several, with a single replacement of
// the file. Raises FileError naming the file and the reason in Japanese; the
// file then stays as it was. Every settings write of the program goes
// through here, so each failure reaches the user with its reason.
void ProfileWriteEntries(std::string_view file, std::span<const profile::Entry> entries);

std::string NumberToText(long number);

// Creates `path` or truncates it to length 0. Raises FileError naming the
// path and the reason.
void CreateEmptyFile(const std::filesystem::path& path);

// Creates every missing folder along `folder`. The part after the last
// separator is never created, so callers pass folder paths ending in "/".
// Failures are ignored: the caller notices when it uses the folder.
void CreateFolderPath(const std::filesystem::path& folder);

}  // namespace kavel
