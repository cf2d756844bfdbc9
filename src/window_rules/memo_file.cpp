/*
 * Maps a person's code to data\<code>.dat and converts between the memo box text and the file's
 * bytes. ReadMemoText and WriteMemo both go through MemoFilePath. A code it rejects reads as an
 * empty memo, and writing non-empty text for it raises FileError. Every write goes through
 * ReplaceFileAtomically.
 */
#include "window_rules/memo_file.h"

#include "platform/cp932.h"
#include "platform/file_error.h"
#include "platform/file_io.h"
#include "storage/line_file.h"
#include "storage/program_files.h"

#include <filesystem>

namespace kavel {

std::optional<std::filesystem::path> MemoFilePath(std::string_view code)
{
    // An empty code, "." or ".." would name the data folder or its parent rather than a file in
    // it.
    if (code.empty() || code == "." || code == ".."
        || cp932::FindSingleByteChar(code, '/') != std::string_view::npos
        || cp932::FindSingleByteChar(code, '\\') != std::string_view::npos)
        return std::nullopt;
    return ProgramFilePath("data\\" + std::string(code) + ".dat");
}

std::string MemoFileBytes(std::string_view boxText)
{
    std::string bytes;
    // Reserves room for one added CR per 16 bytes plus the NUL; text with more line breaks simply
    // grows the string.
    bytes.reserve(boxText.size() + boxText.size() / 16 + 1);
    for (const char ch : boxText) {
        // A CR goes before every LF, so the box text "a\r\nb" is stored as "a\r\r\nb".
        if (ch == '\n')
            bytes += '\r';
        bytes += ch;
    }
    bytes += '\0';
    return bytes;
}

std::string ReadMemoText(std::string_view code)
{
    const std::optional<std::filesystem::path> path = MemoFilePath(code);
    LineFile file;
    if (!path || !file.OpenForRead(*path))
        return {};
    std::string memo;
    // Each piece is cut at its first NUL, which drops the terminating NUL and anything after it on
    // that line.
    while (const std::optional<std::string> piece = file.ReadLine())
        memo.append(piece->substr(0, piece->find('\0')));
    return memo;
}

void WriteMemo(std::string_view code, std::string_view boxText)
{
    const std::optional<std::filesystem::path> path = MemoFilePath(code);
    if (!path) {
        if (boxText.empty())
            return;
        // Erasing a memo under a rejected code returns quietly; only non-empty text fails.
        throw FileError(std::string(code), "このユーザのコードではメモを保存できません。");
    }
    if (boxText.empty()) {
        // This is the error_code overload, so a failed existence check counts as no file and
        // nothing is written.
        std::error_code error;
        if (std::filesystem::exists(*path, error))
            ReplaceFileAtomically(*path, "");
        return;
    }
    ReplaceFileAtomically(*path, MemoFileBytes(boxText));
}

}  // namespace kavel
