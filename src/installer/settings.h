#pragma once

// The settings file beside the setup program (setup.run reads setup.INF),
// the command line that chooses what the program does, and how each numbered
// entry of the file becomes a source and a destination.

#include "installer/setup_state.h"

#include <string>
#include <string_view>
#include <vector>

namespace kavel::setup {

enum class SetupMode {
    Install,      // no switch: the wizard
    AskRemoval,   // "r" or "R": confirm, then start the removal from a copy
    Remove,       // "x" and the installed program's path: remove
};

struct CommandLine {
    SetupMode mode = SetupMode::Install;
    std::string removalPath;  // after "x": the installed setup program
};

// The arguments joined by single spaces, as one command line.
std::string JoinArguments(const std::vector<std::string>& arguments);

// One leading "/" is skipped; then the first character decides. After "x"
// the path starts past one separator character.
CommandLine ParseCommandLine(std::string_view commandLine);

// Fills the source folder, the program's own name and the settings file's
// name and path from the full path of the program.
void SetSourcePath(SetupState& g, std::string_view programPath);

// Reads Title, Folder and TSR, proposes the install folder and counts the
// entries. False, after the settings message, when the file is missing or
// has no Title or Folder; after a message naming the entry and the reason
// when Folder has a "." or ".." segment or an entry leads out of its folder
// (EntriesStayInside).
bool LoadSettings(SetupState& g);

// A value of the settings file as LoadSettings read it; empty when missing.
std::string ReadSetting(const SetupState& g, std::string_view section, std::string_view key);

// Resolves entry `i` into g_szEntryValue (the source, relative to the source
// folder), g_szEntryTarget and g_nEntryBaseEnd: -1 is the setup program
// itself, 0 the settings file, 1 and up the [Install] entries, whose names
// lose the blanks around them ("a.html , help\a.html"). False when the
// destination lies in the system directory, where the removal leaves it.
bool ResolveFileEntry(SetupState& g, int i);

// Resolves [Group] entry `i` into g_szEntryValue (the shortcut's name),
// g_szEntryTarget and g_szEntryArguments, each without the blanks around it;
// the name stays empty at the end of the list.
void ResolveGroupEntry(SetupState& g, int i);

// The install folder an UninstallString points into, ending in "/"; nothing
// when it names no absolute folder.
std::optional<std::string> FolderOfUninstallString(std::string_view value);

}  // namespace kavel::setup
