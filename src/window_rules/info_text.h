#pragma once

// The texts of the information pane: a description of the selected group or
// person, CP932 lines separated by CR LF.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kavel {

class CKavelDoc;
class UserRecord;

// "<< グループ情報 >>", the group-name line, and the memo and URL lines when
// they are not empty; no line end after the last line.
std::string GroupInfoText(std::string_view label, std::string_view memo, std::string_view url);

// The person's fields under the [list] labels, then the memo file's text.
std::string PersonInfoText(CKavelDoc& doc, const UserRecord& person);

// The person's memo file data/<code>.dat read as text: CR LF becomes LF and a
// NUL byte ends what its line gives. Empty when there is no such file.
std::string ReadMemoText(std::string_view code);

// data/<code>.dat in the program folder; nothing for a code that would name
// a file elsewhere (one holding a path separator, or "." or "..").
std::optional<std::filesystem::path> MemoFilePath(std::string_view code);

}  // namespace kavel
