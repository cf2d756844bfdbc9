/*
 * Maps the folders a Windows-style per-user install expects onto XDG locations under the home
 * folder, working each answer out afresh from HomeFolder, DataHome and ConfigHome on every call.
 * The desktop folder is looked for in three places in order: the user-dirs.dirs file, then the
 * XDG_DESKTOP_DIR environment variable, then ~/Desktop. The file's text is parsed by
 * DesktopFolderFromUserDirs, which cuts it into lines and trims each one with TrimmedLine.
 */
#include "installer/system_folders.h"

#include "platform/file_io.h"

#include <cstdlib>

namespace kavel::setup {

namespace fs = std::filesystem;

namespace {

// Strips spaces and tabs at both ends and a carriage return at the end, so a line of a CRLF file
// still ends in its closing quote.
std::string_view TrimmedLine(std::string_view line)
{
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
        line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

}  // namespace

fs::path ProgramFilesFolder()
{
    return HomeFolder() / ".local" / "opt";
}

fs::path WindowsDirectory()
{
    return DataHome();
}

fs::path SystemDirectory()
{
    return DataHome() / "kavel-setup" / "system";
}

fs::path ProgramsFolder()
{
    return DataHome() / "applications";
}

fs::path StartupFolder()
{
    return ConfigHome() / "autostart";
}

fs::path DesktopFolder()
{
    const fs::path home = HomeFolder();
    // When the file yields no text, or names no desktop folder, the search falls through to the
    // environment.
    if (const auto userDirs = ReadWholeFile(ConfigHome() / "user-dirs.dirs")) {
        fs::path fromFile = DesktopFolderFromUserDirs(*userDirs, home);
        if (!fromFile.empty())
            return fromFile;
    }
    const char* fromEnvironment = std::getenv("XDG_DESKTOP_DIR");
    // Only an absolute value is taken; an empty or relative one falls back to ~/Desktop.
    if (fromEnvironment != nullptr && fromEnvironment[0] == '/')
        return WithoutTrailingSeparators(fromEnvironment);
    return home / "Desktop";
}

// Lines read XDG_DESKTOP_DIR="$HOME/Desktop" or XDG_DESKTOP_DIR="/abs/path";
// the format allows nothing else.
fs::path DesktopFolderFromUserDirs(std::string_view userDirs, const fs::path& home)
{
    constexpr std::string_view kKey = "XDG_DESKTOP_DIR=";
    constexpr std::string_view kHome = "$HOME";
    // Each valid XDG_DESKTOP_DIR line overwrites this, so the last one in the file wins.
    std::string found;
    while (!userDirs.empty()) {
        const std::size_t end = userDirs.find('\n');
        std::string_view line = TrimmedLine(userDirs.substr(0, end));
        // Moves past the newline, or to the end when the last line has none, so each line is read
        // exactly once.
        userDirs.remove_prefix(end == std::string_view::npos ? userDirs.size() : end + 1);
        if (!line.starts_with(kKey))
            continue;
        line.remove_prefix(kKey.size());
        // Only a quoted value counts: a line with fewer than two characters after the key, or
        // without a quote at each end, is skipped.
        if (line.size() < 2 || line.front() != '"' || line.back() != '"')
            continue;
        line = line.substr(1, line.size() - 2);
        // "$HOME" counts only as a whole segment: "$HOME/Desktop" becomes the home path plus
        // "/Desktop", while "$HOMEX" is neither home-relative nor absolute and is skipped.
        if (line.starts_with(kHome) && (line.size() == kHome.size() || line[kHome.size()] == '/'))
            found = home.native() + std::string(line.substr(kHome.size()));
        else if (line.starts_with('/'))
            found = std::string(line);
    }
    return found.empty() ? fs::path() : fs::path(WithoutTrailingSeparators(found));
}

}  // namespace kavel::setup
