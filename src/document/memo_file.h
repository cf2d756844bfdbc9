#pragma once

// The memo of a person: data/<code>.dat in the program folder. The memo box
// holds its lines separated by CR LF; on disk every line break is CR CR LF
// (each LF of the box text written as CR LF) and one NUL byte ends the text.

#include "platform/text_map.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kavel {

inline constexpr std::string_view kMemoFolder = "data\\";

// data/<code>.dat in the program folder; nothing for a code that would name
// a file elsewhere (one holding a path separator, or "." or ".."), which only
// an edited kavel.dat can hold.
std::optional<std::filesystem::path> MemoFilePath(std::string_view code);

// The bytes stored for a box text.
std::string MemoFileBytes(std::string_view boxText);

// The memo file read as text, the box text of the memo: CR LF becomes LF and
// a NUL byte ends what its line gives. Nothing when it cannot be read.
std::optional<std::string> ReadMemoFile(const std::filesystem::path& path);

// Every memo file of the data folder, found with one listing of it.
struct MemoFiles {
    TextMap<std::string> textOfCode;  // the box text of each file read
    TextMap<std::string> unreadable;  // code → why its file could not be read
};
MemoFiles LoadMemoFiles();

}  // namespace kavel
