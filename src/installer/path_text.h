#pragma once

// Path text for the setup program. Names in the settings file are CP932 with
// Windows backslashes; PathFromCp932 makes them native UTF-8 names with "/".
// Separators in CP932 text are searched with cp932::FindSingleByteChar, which
// steps over double-byte characters, so the 0x5C that ends "ソ" (83 5C) is
// never taken for a backslash.

#include <string>
#include <string_view>

namespace kavel::setup {

// `path` ending in one "/": appended unless the last character already is one.
std::string AddBackslash(std::string path);

// Why `relative` (native, "/" separators), joined to a base folder, would
// not name a file inside that folder.
enum class NameFault {
    None,
    Absolute,    // begins with "/"
    LeadsUp,     // a ".." segment climbs out, through a linked folder too
    NoFileName,  // empty, or ends in "/" or "."
};
NameFault FaultOfRelativeName(std::string_view relative);

// True when a folder name (native) has no "." or ".." segment, so that it
// names a folder of its own below its base and not the base or a folder above.
bool IsPlainFolderName(std::string_view relative);

// A title or shortcut name as one native file name: UTF-8, with "/" (which
// would lead into another folder) replaced by "_".
std::string SafeFileName(std::string_view cp932);

}  // namespace kavel::setup
