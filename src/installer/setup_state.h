#pragma once

// Everything the setup program knows during one run: what its settings file
// says, where it installs, the choices of the wizard and the entry resolved
// last. One object is made at start and handed to every step, in place of the
// global variables a procedural setup program would keep.
//
// Texts read from the settings file (title, folder name, shortcut names) are
// CP932 bytes as the file holds them; paths are native file-name bytes.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/profile_file.h"

class QWidget;

namespace kavel::setup {

// What the file system reports for the folder the wizard installs into.
struct DiskSpace {
    std::uint64_t freeBlocks = 0;  // blocks an ordinary user may still fill
    std::uint64_t blockSize = 0;
};

using DiskSpaceProbe = std::function<std::optional<DiskSpace>(const std::filesystem::path& folder)>;

// The file system's own answer (statvfs of the folder or its nearest
// existing parent).
std::optional<DiskSpace> QueryDiskSpace(const std::filesystem::path& folder);

struct SetupState {
    std::string g_szTitle;   // CP932, required
    std::string g_szFolder;  // CP932, without its leading backslash; names the uninstall key
    bool g_bResident = false;
    std::string g_szInstallDir;  // always ends in "/"
    int g_nFileCount = 0;        // N, the [Install] entries
    int g_nGroupCount = 0;

    std::string g_szSourceDir;  // ends in "/"
    std::string g_szSelfName;
    std::string g_szSettingsName;
    std::filesystem::path g_szSettingsPath;
    // The settings file as it was read at start: the removal deletes the
    // file and still needs its entries afterwards.
    profile::Snapshot g_settings;

    // The entry resolved last: for a file the source path relative to the
    // source folder, for a shortcut its name (CP932); the full destination
    // or shortcut target; the shortcut's arguments (CP932); and where the
    // base folder ends in the destination.
    std::string g_szEntryValue;
    std::string g_szEntryTarget;
    std::string g_szEntryArguments;
    std::size_t g_nEntryBaseEnd = 0;

    bool g_bStartMenu = true;
    bool g_bDesktop = false;
    int g_nCopyStep = 0;
    // A file of the copy sequence could not be copied: the installation is
    // not finished, and nothing is registered or started.
    bool g_bCopyFailed = false;

    // Every folder this run made (ending in "/"), so that a cancel, and later
    // the removal, can take away those left empty and never one that was
    // there before.
    std::vector<std::string> g_createdFolders;

    // The window that owns the message boxes: the current wizard page or
    // the removal dialog; none before either exists.
    QWidget* g_pOwner = nullptr;

    DiskSpaceProbe diskSpace = QueryDiskSpace;
};

}  // namespace kavel::setup
