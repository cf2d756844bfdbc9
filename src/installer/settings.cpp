/*
 * Reads the settings file once into g_settings and fills SetupState: title, install folder
 * (proposed below the program-files or home folder, or taken from an earlier uninstall string) and
 * the counts of [Install] and [Group] entries. Entries are resolved one at a time into the shared
 * fields g_szEntryValue, g_szEntryTarget, g_nEntryBaseEnd and g_szEntryArguments, which a caller
 * reads before resolving the next. SetSourcePath must come before LoadSettings, and entry
 * resolving after it has set g_szInstallDir.
 */
#include "installer/settings.h"

#include "installer/entry_check.h"
#include "installer/messages.h"
#include "installer/path_text.h"
#include "installer/registry_store.h"
#include "installer/system_folders.h"
#include "platform/cp932.h"
#include "platform/native_path.h"
#include "platform/profile_file.h"

namespace kavel::setup {

namespace {

std::string NativeName(std::string_view cp932)
{
    return PathFromCp932(cp932).native();
}

// A name of an entry as written: the blanks around it, beside a comma or at
// either end, are not part of it.
std::string EntryName(std::string_view cp932)
{
    return NativeName(profile::TrimBlanks(cp932));
}

std::string ReadEntry(const SetupState& g, std::string_view section, int i)
{
    return ReadSetting(g, section, std::to_string(i));
}

// Example: Folder "Kavel" gives ProgramFilesFolder() + "/Kavel/"; with belowHome the home folder
// is the base.
std::string ProposedInstallFolder(std::string_view folder, bool belowHome)
{
    const std::filesystem::path base = belowHome ? HomeFolder() : ProgramFilesFolder();
    return AddBackslash(AddBackslash(base.native()) + NativeName(folder));
}

// Counts entries 1, 2, ... until `resolve` leaves g_szEntryValue empty, so a gap ends the count;
// the shared fields stay as that empty entry set them.
template <typename Resolve>
int CountEntries(SetupState& g, Resolve resolve)
{
    int count = 0;
    for (;;) {
        resolve(g, count + 1);
        if (g.g_szEntryValue.empty())
            return count;
        ++count;
    }
}

void SetEntry(SetupState& g, std::string source, const std::string& base, std::string destination)
{
    // g_nEntryBaseEnd marks where the base folder ends in g_szEntryTarget; DeleteEntryFile enters
    // the folders after it without following links.
    g.g_szEntryValue = std::move(source);
    g.g_szEntryTarget = base + destination;
    g.g_nEntryBaseEnd = base.size();
}

}  // namespace

// Example: {"x", "/opt/Kavel/setup.run"} gives "x /opt/Kavel/setup.run"; arguments are not quoted.
std::string JoinArguments(const std::vector<std::string>& arguments)
{
    std::string line;
    for (const std::string& argument : arguments) {
        if (!line.empty())
            line.push_back(' ');
        line.append(argument);
    }
    return line;
}

CommandLine ParseCommandLine(std::string_view commandLine)
{
    if (commandLine.starts_with('/'))
        commandLine.remove_prefix(1);
    // After an optional leading "/", only the first character counts: any text starting with r or
    // R asks for removal.
    if (commandLine.starts_with('r') || commandLine.starts_with('R'))
        return {SetupMode::AskRemoval, {}};
    // Only a lowercase "x"; the path starts after "x" and its separator, so "x
    // /opt/Kavel/setup.run" gives "/opt/Kavel/setup.run".
    if (commandLine.starts_with('x'))
        return {SetupMode::Remove, std::string(commandLine.substr(std::min<std::size_t>(2, commandLine.size())))};
    return {};
}

void SetSourcePath(SetupState& g, std::string_view programPath)
{
    // Example: "/media/cd/setup.run" gives "/media/cd/", "setup.run" and settings name
    // "setup.INF", the last three characters replaced; a name shorter than three becomes "INF".
    const std::size_t slash = programPath.rfind('/');
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    g.g_szSourceDir = std::string(programPath.substr(0, nameStart));
    g.g_szSelfName = std::string(programPath.substr(nameStart));
    g.g_szSettingsName = g.g_szSelfName.substr(0, g.g_szSelfName.size() - std::min<std::size_t>(3, g.g_szSelfName.size())) + "INF";
    g.g_szSettingsPath = std::filesystem::path(g.g_szSourceDir) / g.g_szSettingsName;
}

std::string ReadSetting(const SetupState& g, std::string_view section, std::string_view key)
{
    return g.g_settings.ReadString(section, key, "");
}

bool LoadSettings(SetupState& g)
{
    // Every later ReadSetting answers from this snapshot, with empty text for a missing key.
    g.g_settings = profile::Snapshot::Load(g.g_szSettingsPath);
    g.g_szTitle = ReadSetting(g, "Install", "Title");
    std::string folder = ReadSetting(g, "Install", "Folder");
    // A leading backslash puts the folder below the home folder: "\Kavel" proposes the home
    // folder's "Kavel/".
    const bool belowHome = folder.starts_with('\\');
    if (belowHome)
        folder.erase(0, 1);
    // A Folder of a lone backslash would make the home folder the install
    // folder and the whole uninstall list the key to delete.
    if (g.g_szTitle.empty() || folder.empty()) {
        ShowSettingsError();
        return false;
    }
    // One with "." or ".." would name the folder above.
    if (!IsPlainFolderName(NativeName(folder))) {
        ShowRefusedEntry(g, "Install", "Folder", "インストールフォルダ名に「.」か「..」があります。");
        return false;
    }
    g.g_szFolder = std::move(folder);
    g.g_bResident = ReadSetting(g, "Install", "TSR").starts_with('1');

    g.g_szInstallDir = ProposedInstallFolder(g.g_szFolder, belowHome);
    const std::string uninstallString = ReadRegistryValue(
        RegistryRoot::LocalMachine, std::string(kUninstallKey) + g.g_szFolder, "UninstallString");
    // An earlier uninstall string naming an absolute program path replaces the proposed folder.
    if (auto earlier = FolderOfUninstallString(uninstallString))
        g.g_szInstallDir = std::move(*earlier);

    g.g_nFileCount = CountEntries(g, [](SetupState& state, int i) { ResolveFileEntry(state, i); });
    g.g_nGroupCount = CountEntries(g, ResolveGroupEntry);
    return EntriesStayInside(g);
}

bool ResolveFileEntry(SetupState& g, int i)
{
    // Entry -1 is the setup program and 0 the settings file, both under their own names in the
    // install folder.
    if (i <= 0) {
        const std::string& name = i < 0 ? g.g_szSelfName : g.g_szSettingsName;
        SetEntry(g, name, g.g_szInstallDir, name);
        return true;
    }
    const std::string value = ReadEntry(g, "Install", i);
    const std::size_t comma = cp932::FindSingleByteChar(value, ',');
    // No comma: the file keeps its name in the install folder; a missing entry lands here with
    // empty names, which ends CountEntries.
    if (comma == std::string::npos) {
        SetEntry(g, EntryName(value), g.g_szInstallDir, EntryName(value));
        return true;
    }
    const std::string source = EntryName(std::string_view(value).substr(0, comma));
    const std::string_view destination = profile::TrimBlanks(std::string_view(value).substr(comma + 1));
    // "W!name" goes to the Windows directory and returns true; any other letter before a
    // single-byte "!" goes to the system directory and returns false, which RemoveInstallation
    // takes as a file to keep.
    if (destination.size() >= 2 && destination[1] == '!' && !cp932::IsTrailByteAt(destination, 1)) {
        const bool windows = destination[0] == 'W' || destination[0] == 'w';
        SetEntry(g, source, AddBackslash((windows ? WindowsDirectory() : SystemDirectory()).native()),
                 EntryName(destination.substr(2)));
        return windows;
    }
    SetEntry(g, source, g.g_szInstallDir, EntryName(destination));
    return true;
}

void ResolveGroupEntry(SetupState& g, int i)
{
    const std::string value = ReadEntry(g, "Group", i);
    const std::size_t comma = cp932::FindSingleByteChar(value, ',');
    g.g_szEntryArguments.clear();
    // A group entry is "name, target[, arguments]"; without a comma, as for a missing entry, the
    // empty value ends the count and the target is left as it was.
    if (comma == std::string::npos) {
        g.g_szEntryValue.clear();
        return;
    }
    std::string_view target = std::string_view(value).substr(comma + 1);
    if (const std::size_t argumentsComma = cp932::FindSingleByteChar(target, ','); argumentsComma != std::string_view::npos) {
        g.g_szEntryArguments = std::string(profile::TrimBlanks(target.substr(argumentsComma + 1)));
        target = target.substr(0, argumentsComma);
    }
    g.g_szEntryValue = std::string(profile::TrimBlanks(std::string_view(value).substr(0, comma)));
    g.g_szEntryTarget = g.g_szInstallDir + EntryName(target);
    g.g_nEntryBaseEnd = g.g_szInstallDir.size();
}

// The setup program registers itself as "<folder>/setup.run" /r; an older
// entry may lack the quotes or the switch. The folder ends at the last "/"
// before the closing quote, the first space or the end of the value.
std::optional<std::string> FolderOfUninstallString(std::string_view value)
{
    std::size_t end = std::string_view::npos;
    if (value.starts_with('"')) {
        value.remove_prefix(1);
        end = cp932::FindSingleByteChar(value, '"');
    } else {
        end = cp932::FindSingleByteChar(value, ' ');
    }
    const std::string_view program = value.substr(0, end);
    const std::size_t slash = program.rfind('/');
    // The value "/opt/Kavel/setup.run" /r, with or without the quotes, gives "/opt/Kavel/"; a
    // relative or empty program path gives nothing, and an unclosed quote takes the rest of the
    // value.
    if (!program.starts_with('/') || slash == std::string_view::npos)
        return std::nullopt;
    return std::string(program.substr(0, slash + 1));
}

}  // namespace kavel::setup
