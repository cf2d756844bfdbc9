#pragma once

// The memo of a person: data/<code>.dat in the program folder. The memo box
// holds its lines separated by CR LF; on disk every line break is CR CR LF
// (each LF of the box text written as CR LF) and one NUL byte ends the text.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kavel {

// data/<code>.dat in the program folder; nothing for a code that would name
// a file elsewhere (one holding a path separator, or "." or ".."), which only
// an edited kavel.dat can hold.
std::optional<std::filesystem::path> MemoFilePath(std::string_view code);

// The bytes stored for a box text.
std::string MemoFileBytes(std::string_view boxText);

// The person's memo file read as text, the box text of the memo: CR LF
// becomes LF and a NUL byte ends what its line gives. Empty when there is no
// such file or it cannot be read.
std::string ReadMemoText(std::string_view code);

// Stores the box text. An empty text empties an existing file, so an erased
// memo does not come back; without a file nothing is created. The file is
// replaced atomically; raises FileError.
void WriteMemo(std::string_view code, std::string_view boxText);

}  // namespace kavel
