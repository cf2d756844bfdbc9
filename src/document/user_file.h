#pragma once

// The record file kavel.dat (one quoted line of twelve columns per person,
// lines separated by CR LF with none after the last) and the settings that
// describe it in kavel.ini.

#include "document/user_record.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace kavel {

inline constexpr std::string_view kSettingsFile = "kavel.ini";
inline constexpr std::string_view kUserFile = "kavel.dat";
// The version the writer stores; 1 or less (or none) means lines without
// the code column.
inline constexpr int kCurrentFormatVersion = 21;

// [app] verion of kavel.ini, 0 when missing.
int ReadFormatVersion();

// What reading kavel.dat came to. Missing: there is no such file (an empty
// book). Failed: the file exists but could not be read whole; `reason` says
// why, in Japanese (UTF-8), and the lines handed out so far are not the book,
// so nothing may be saved over it.
enum class LoadStatus { Missing, Loaded, Failed };

struct [[nodiscard]] UserFileLoad {
    LoadStatus status = LoadStatus::Loaded;
    std::string reason;
    std::filesystem::path path;
};

// Hands every line of kavel.dat that holds text, trimmed of white space, to
// `addLine` in file order. Lines are whole, however long. A line of nothing
// but blanks, NUL bytes and Ctrl-Z (what a power loss or an old editor can
// leave) holds no text. A save that RecoverInterruptedSave() has not settled
// fails the load.
UserFileLoad ReadUserFile(const std::function<void(std::string_view line)>& addLine);

// Appends the quoted line of one person: code, name, groupCode, sex,
// bloodType, mail, url, age, address, phone, memo1, memo2.
void AppendUserLine(std::string& line, const UserRecord& user);

// The people of a save in file order: how many, and the one at each place.
struct PeopleInFileOrder {
    std::size_t count = 0;
    std::function<const UserRecord&(std::size_t place)> at;
};

// Raises FileError when kavel.ini exists but cannot be read: its format
// version decides how kavel.dat is read and whether a pending save is
// finished, and guessing it could garble or pair the wrong files. Called at
// start before anything else reads or writes the files.
void RequireReadableSettings();

// Settles what a change that was killed midway left behind: finishes it when
// its journal stands (book_change.h), settles a pending kavel.dat that an
// earlier version of the program left by the version in kavel.ini, and
// removes the program's stale temporary files from the program folder, data/,
// data/user/ and the folders of linked targets. Called once at start, before the version and the people
// are read. Raises FileError when a pending save cannot be settled; the book
// must then not be loaded.
void RecoverInterruptedSave();

// On the first start ([app] run 0) writes the default settings in one
// replacement of kavel.ini: run, the eleven column titles and the
// double-click action. A format version that kavel.ini holds is never
// changed; without one, the version is told from the first line of kavel.dat
// (1 for lines that start with a name, 2 for lines that start with a quoted
// code), and is 2 on a first start without any line. Raises FileError when
// kavel.ini cannot take them; the book must then not be loaded, since its
// format is unknown.
void RunFirstRunSetup();

}  // namespace kavel
