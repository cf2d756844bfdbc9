/*
 * Keeps each key as a profile-file section named by its root name, a backslash and its sub-key,
 * and finds a key's tree by an ASCII-folded prefix match on section names. The current user's
 * shell-folders key is never read from the store: three value names answer with the XDG folders.
 * Deleting a tree also removes the store file once it reads empty, and then its folder.
 */
#include "installer/registry_store.h"

#include "installer/system_folders.h"
#include "platform/cp932.h"
#include "platform/file_io.h"
#include "platform/profile_file.h"

#include <array>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace kavel::setup {

namespace {

struct RootName {
    RegistryRoot root;
    std::string_view name;
};

// In the order the names are tried.
constexpr std::array<RootName, 3> kRootNames = {{
    {RegistryRoot::CurrentUser, "HKEY_CURRENT_USER"},
    {RegistryRoot::LocalMachine, "HKEY_LOCAL_MACHINE"},
    {RegistryRoot::ClassesRoot, "HKEY_CLASSES_ROOT"},
}};

// A linear search of kRootNames; a root not listed gives an empty name.
std::string_view NameOf(RegistryRoot root)
{
    for (const RootName& entry : kRootNames)
        if (entry.root == root)
            return entry.name;
    return {};
}

// Trailing backslashes are dropped unless the byte ends a CP932 double-byte character: CurrentUser
// with "Software\tarvo\\" gives "HKEY_CURRENT_USER\Software\tarvo".
std::string KeyPath(RegistryRoot root, std::string_view subkey)
{
    while (!subkey.empty() && subkey.back() == '\\' && !cp932::IsTrailByteAt(subkey, subkey.size() - 1))
        subkey.remove_suffix(1);
    std::string path(NameOf(root));
    path.push_back('\\');
    path.append(subkey);
    return path;
}

// `foldedKey` must already be folded; with "hkey_current_user\software\tarvo", the section
// "HKEY_CURRENT_USER\Software\tarvo\Sub" matches but "...\tarvo2" does not, because the next byte
// must be a single-byte backslash.
bool IsKeyOrSubkey(std::string_view section, const std::string& foldedKey)
{
    const std::string folded = cp932::FoldAsciiCase(section);
    return folded == foldedKey
           || (folded.size() > foldedKey.size() && folded.starts_with(foldedKey)
               && folded[foldedKey.size()] == '\\' && !cp932::IsTrailByteAt(folded, foldedKey.size()));
}

// Names are folded, so "Desktop" and "DESKTOP" alike give the desktop folder; other names give
// nothing.
std::optional<std::string> ShellFolder(std::string_view name)
{
    const std::string folded = cp932::FoldAsciiCase(name);
    if (folded == "programs")
        return ProgramsFolder().native();
    if (folded == "desktop")
        return DesktopFolder().native();
    if (folded == "startup")
        return StartupFolder().native();
    return std::nullopt;
}

}  // namespace

std::filesystem::path RegistryFilePath()
{
    return ConfigHome() / "kavel-setup" / "registry.ini";
}

std::string ReadRegistryValue(RegistryRoot root, std::string_view subkey, std::string_view name)
{
    if (root == RegistryRoot::CurrentUser && cp932::FoldAsciiCase(subkey) == cp932::FoldAsciiCase(kShellFoldersKey))
        return ShellFolder(name).value_or(std::string());
    return profile::ReadString(RegistryFilePath(), KeyPath(root, subkey), name, "");
}

bool WriteRegistryValues(RegistryRoot root, std::string_view subkey,
                         std::span<const std::pair<std::string_view, std::string_view>> values)
{
    const std::filesystem::path file = RegistryFilePath();
    std::error_code ignored;
    // Errors making the folder are ignored; only the result of WriteStrings is reported.
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ignored);
    return profile::WriteStrings(file, KeyPath(root, subkey), values);
}

void DeleteRegTree(RegistryRoot root, std::string_view subkey)
{
    const std::filesystem::path file = RegistryFilePath();
    std::error_code ignored;
    const std::string foldedKey = cp932::FoldAsciiCase(KeyPath(root, subkey));
    // Each deletion removes the first section of a name, so a name listed
    // twice is deleted twice; the list is taken once, so a section that
    // cannot be deleted cannot keep the loop going.
    for (const std::string& section : profile::ListSections(file))
        if (IsKeyOrSubkey(section, foldedKey))
            profile::DeleteSection(file, section);
    // A store that holds no key any more goes, and its folder when nothing
    // else is in it.
    if (ReadWholeFile(file) == std::string()) {
        // rmdir fails, leaving the folder, while anything else is in it.
        std::filesystem::remove(file, ignored);
        ::rmdir(file.parent_path().c_str());
    }
}

std::optional<RegistryKey> ParseRegistryKey(std::string_view text)
{
    for (const RootName& entry : kRootNames) {
        if (!text.starts_with(entry.name))
            continue;
        const std::string_view rest = text.substr(entry.name.size());
        // The first root name the text begins with decides: "HKEY_CURRENT_USERX\..." gives nothing
        // rather than trying the other names, and fewer than two bytes after the name rejects an
        // empty sub-key.
        if (rest.size() < 2 || rest.front() != '\\')
            return std::nullopt;
        return RegistryKey{entry.root, std::string(rest.substr(1))};
    }
    return std::nullopt;
}

}  // namespace kavel::setup
