/*
 * Maps a person code to its memo file in the data folder, turns box text into the bytes stored,
 * reads a stored file back into box text, and loads every memo with one listing of the folder.
 * LoadMemoFiles takes each code from a file name, checks it through MemoFilePath and reads it with
 * ReadMemoFile. It sorts the results into the texts read and, for each file that failed, its code
 * with the errno text.
 */
#include "document/memo_file.h"

#include "platform/cp932.h"
#include "platform/file_error.h"
#include "storage/line_file.h"
#include "storage/program_files.h"

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

namespace kavel {

namespace {

constexpr std::string_view kMemoExtension = ".dat";

}  // namespace

std::optional<std::filesystem::path> MemoFilePath(std::string_view code)
{
    if (code.empty() || code == "." || code == ".."
        || cp932::FindSingleByteChar(code, '/') != std::string_view::npos
        || cp932::FindSingleByteChar(code, '\\') != std::string_view::npos)
        return std::nullopt;
    return ProgramFilePath(std::string(kMemoFolder) + std::string(code) + std::string(kMemoExtension));
}

std::string MemoFileBytes(std::string_view boxText)
{
    std::string bytes;
    // The reserve allows one CR per 16 bytes plus the NUL; 32 bytes reserve 35. More CRs only make
    // the string grow.
    bytes.reserve(boxText.size() + boxText.size() / 16 + 1);
    for (const char ch : boxText) {
        // Each LF gets a CR before it, so the box text "a\r\nb" is stored as "a\r\r\nb".
        if (ch == '\n')
            bytes += '\r';
        bytes += ch;
    }
    // The NUL is added even for an empty text, which is stored as one byte.
    bytes += '\0';
    return bytes;
}

std::optional<std::string> ReadMemoFile(const std::filesystem::path& path)
{
    LineFile file;
    if (!file.OpenForRead(path))
        return std::nullopt;
    std::string memo;
    // Each piece is cut at its first NUL, so the end mark and anything after it on that piece are
    // dropped.
    while (const std::optional<std::string> piece = file.ReadLine())
        memo.append(piece->substr(0, piece->find('\0')));
    // A read error ends the loop just as the end of the file does, so only LastError tells them
    // apart; a memo read in part is not returned.
    if (file.LastError() != 0)
        return std::nullopt;
    return memo;
}

MemoFiles LoadMemoFiles()
{
    MemoFiles memos;
    const std::filesystem::path folder = ProgramFilePath(kMemoFolder);
    DIR* entries = ::opendir(folder.c_str());
    // A folder that is missing or cannot be opened gives no memos and no error.
    if (entries == nullptr)
        return memos;
    while (const dirent* entry = ::readdir(entries)) {
        const std::string_view name = entry->d_name;
        // A name of just ".dat" is skipped because it would give an empty code.
        if (name.size() <= kMemoExtension.size() || !name.ends_with(kMemoExtension))
            continue;
        const std::string code(name.substr(0, name.size() - kMemoExtension.size()));
        const std::optional<std::filesystem::path> path = MemoFilePath(code);
        struct stat info {};
        // stat follows links, so a link to a regular file counts, while a folder named like a memo
        // is skipped.
        if (!path || ::stat(path->c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        if (std::optional<std::string> text = ReadMemoFile(*path))
            memos.textOfCode.emplace(code, std::move(*text));
        else
            memos.unreadable.emplace(code, ErrnoText(errno));
    }
    ::closedir(entries);
    return memos;
}

}  // namespace kavel
