#pragma once

// The few registry keys the setup program uses, kept in a profile file,
// $XDG_CONFIG_HOME/kavel-setup/registry.ini, one section per key path
// ("HKEY_LOCAL_MACHINE\SOFTWARE\...\Uninstall\Kavel"). Sub-keys are the
// sections whose path continues the key's path after a backslash. Key paths
// are CP932 and compared without regard to ASCII case, as the registry does.
// The user's shell folders are not stored: they are answered from the XDG
// folders.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace kavel::setup {

enum class RegistryRoot { CurrentUser, LocalMachine, ClassesRoot };

inline constexpr std::string_view kUninstallKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
inline constexpr std::string_view kShellFoldersKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

struct RegistryKey {
    RegistryRoot root;
    std::string subkey;
};

std::filesystem::path RegistryFilePath();

// The value, or an empty text when the key or the value is missing.
std::string ReadRegistryValue(RegistryRoot root, std::string_view subkey, std::string_view name);

// Creates the key when missing and sets the values. False when the store
// cannot be written.
bool WriteRegistryValues(RegistryRoot root, std::string_view subkey,
                         std::span<const std::pair<std::string_view, std::string_view>> values);

// Removes the key with all its sub-keys; a store left empty is removed, and
// its folder when that is empty. Failures are silent.
void DeleteRegTree(RegistryRoot root, std::string_view subkey);

// A key written as a root name, a backslash and a sub-key path
// ("HKEY_CURRENT_USER\Software\tarvo"); nothing for another root, a missing
// backslash or an empty sub-key path.
std::optional<RegistryKey> ParseRegistryKey(std::string_view text);

}  // namespace kavel::setup
