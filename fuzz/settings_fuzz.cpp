// The setup program's settings file (setup.INF) with an earlier installation
// in the registry, its command line and uninstall strings, from any bytes.
// Properties: a failed load shows one message, and a load without Title or
// Folder fails; the install folder is the proposal below the home folder,
// without "." or ".." in it, or the earlier installation's folder; every
// counted entry resolves to a source that stays inside the source folder and
// a destination that stays inside its base folder ending in "/", and the
// entry after the last one is empty; only destinations in the system
// directory are refused; names from the file become native names without a
// backslash and without blanks at either end.

#include "fuzz_support.h"

#include "installer/registry_store.h"
#include "installer/settings.h"
#include "installer/system_folders.h"
#include "platform/gui/dialogs.h"
#include "platform/profile_file.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>

namespace kavel::fuzz {
namespace {

// Answers every message box with its first button and counts them.
class CountingDialogs : public Dialogs {
public:
    MessageAnswer Message(QWidget*, const MessageBoxRequest&) override
    {
        ++messages;
        return MessageAnswer::Ok;
    }
    std::optional<QString> OpenFileName(QWidget*, const FileDialogRequest&) override { return {}; }
    std::optional<SaveChoice> SaveFileName(QWidget*, const FileDialogRequest&) override { return {}; }
    std::optional<QString> ExistingFolder(QWidget*, const QString&, const QString&) override { return {}; }

    int messages = 0;
};

bool EndsInSlash(std::string_view path)
{
    return path.ends_with('/');
}

// A name from the file keeps none of the backslashes a Windows name
// separates its folders with.
void CheckNativeName(std::string_view name)
{
    KAVEL_FUZZ_CHECK(name.find('\\') == std::string_view::npos);
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v';
}

// An entry's names and arguments lose the blanks written around them.
void CheckTrimmed(std::string_view text)
{
    KAVEL_FUZZ_CHECK(text.empty() || (!IsBlank(text.front()) && !IsBlank(text.back())));
}

// Resolved lexically, `target` names a file below `base`: no entry of the
// file can lead the copy or the removal out of its folder.
void CheckStaysInside(std::string_view base, std::string_view target)
{
    const std::filesystem::path normal = std::filesystem::path(target).lexically_normal();
    const std::filesystem::path relative = normal.lexically_relative(std::filesystem::path(base));
    KAVEL_FUZZ_CHECK(!relative.empty() && *relative.begin() != ".." && relative != ".");
    KAVEL_FUZZ_CHECK(normal.has_filename());
}

void CheckFileEntries(setup::SetupState& g)
{
    const std::string windows = setup::WindowsDirectory().native() + "/";
    const std::string system = setup::SystemDirectory().native() + "/";
    for (int i = -1; i <= g.g_nFileCount + 1; ++i) {
        const bool allowed = setup::ResolveFileEntry(g, i);
        if (i == g.g_nFileCount + 1) {
            KAVEL_FUZZ_CHECK(g.g_szEntryValue.empty());
            continue;
        }
        KAVEL_FUZZ_CHECK(!g.g_szEntryValue.empty());
        const std::string_view target = g.g_szEntryTarget;
        const std::string_view base = target.substr(0, g.g_nEntryBaseEnd);
        KAVEL_FUZZ_CHECK(g.g_nEntryBaseEnd <= target.size());
        KAVEL_FUZZ_CHECK(base == g.g_szInstallDir || base == windows || base == system);
        KAVEL_FUZZ_CHECK(allowed == (base != system || base == g.g_szInstallDir));
        if (i > 0) {
            CheckNativeName(g.g_szEntryValue);
            CheckNativeName(target.substr(base.size()));
            CheckTrimmed(g.g_szEntryValue);
            CheckTrimmed(target.substr(base.size()));
            CheckStaysInside(base, target);
            CheckStaysInside(g.g_szSourceDir, g.g_szSourceDir + g.g_szEntryValue);
        }
    }
}

void CheckGroupEntries(setup::SetupState& g)
{
    for (int i = 1; i <= g.g_nGroupCount + 1; ++i) {
        setup::ResolveGroupEntry(g, i);
        if (i == g.g_nGroupCount + 1) {
            KAVEL_FUZZ_CHECK(g.g_szEntryValue.empty());
            continue;
        }
        KAVEL_FUZZ_CHECK(!g.g_szEntryValue.empty());
        KAVEL_FUZZ_CHECK(g.g_nEntryBaseEnd == g.g_szInstallDir.size());
        KAVEL_FUZZ_CHECK(std::string_view(g.g_szEntryTarget).starts_with(g.g_szInstallDir));
        CheckNativeName(g.g_szEntryTarget.substr(g.g_nEntryBaseEnd));
        CheckTrimmed(g.g_szEntryValue);
        CheckTrimmed(g.g_szEntryTarget.substr(g.g_nEntryBaseEnd));
        CheckTrimmed(g.g_szEntryArguments);
        CheckStaysInside(g.g_szInstallDir, g.g_szEntryTarget);
    }
}

void CheckUninstallString(std::string_view value)
{
    const std::optional<std::string> folder = setup::FolderOfUninstallString(value);
    if (!folder)
        return;
    KAVEL_FUZZ_CHECK(folder->starts_with('/') && EndsInSlash(*folder));
    if (value.starts_with('"'))
        value.remove_prefix(1);
    KAVEL_FUZZ_CHECK(value.starts_with(*folder));
}

void CheckCommandLine(std::string_view line)
{
    const setup::CommandLine parsed = setup::ParseCommandLine(line);
    const std::string_view switchText = line.starts_with('/') ? line.substr(1) : line;
    const char first = switchText.empty() ? '\0' : switchText.front();
    const setup::SetupMode expected = first == 'r' || first == 'R' ? setup::SetupMode::AskRemoval
        : first == 'x'                                              ? setup::SetupMode::Remove
                                                                    : setup::SetupMode::Install;
    KAVEL_FUZZ_CHECK(parsed.mode == expected);
    KAVEL_FUZZ_CHECK(line.ends_with(parsed.removalPath));
}

}  // namespace
}  // namespace kavel::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const std::filesystem::path& scratch = kavel::fuzz::ScratchFolder();
    for (const char* name : {"home", "data", "config", "source"})
        std::filesystem::create_directory(scratch / name);
    ::setenv("HOME", (scratch / "home").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (scratch / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (scratch / "config").c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kavel;
    using namespace kavel::fuzz;

    FuzzedDataProvider input(data, size);
    const std::string uninstallString = input.ConsumeRandomLengthString(80);
    const std::string commandLine = input.ConsumeRandomLengthString(40);
    const std::string settings = input.ConsumeRemainingBytesAsString();
    CheckUninstallString(uninstallString);
    CheckCommandLine(commandLine);

    // An earlier installation of the same folder, as the registry keeps it.
    const profile::Snapshot file = profile::Snapshot::FromBytes(settings);
    const std::string title = file.ReadString("Install", "Title", "");
    std::string folder = file.ReadString("Install", "Folder", "");
    const bool belowHome = folder.starts_with('\\');
    if (belowHome)
        folder.erase(0, 1);
    std::filesystem::remove(setup::RegistryFilePath());
    const std::pair<std::string_view, std::string_view> entry[] = {{"UninstallString", uninstallString}};
    setup::WriteRegistryValues(setup::RegistryRoot::LocalMachine, std::string(setup::kUninstallKey) + folder, entry);

    setup::SetupState g;
    setup::SetSourcePath(g, (ScratchFolder() / "source" / "setup.run").native());
    WriteFile(g.g_szSettingsPath, settings);
    CountingDialogs dialogs;
    const ScopedDialogs scope(dialogs);
    const bool loaded = setup::LoadSettings(g);
    KAVEL_FUZZ_CHECK(dialogs.messages == (loaded ? 0 : 1));
    if (title.empty() || folder.empty())
        KAVEL_FUZZ_CHECK(!loaded);
    if (!loaded)
        return 0;

    const std::string proposal = (belowHome ? HomeFolder() : setup::ProgramFilesFolder()).native() + "/";
    const std::string registered =
        setup::ReadRegistryValue(setup::RegistryRoot::LocalMachine, std::string(setup::kUninstallKey) + folder,
                                 "UninstallString");
    if (!setup::FolderOfUninstallString(registered)) {
        KAVEL_FUZZ_CHECK(g.g_szInstallDir.starts_with(proposal));
        CheckNativeName(g.g_szInstallDir.substr(proposal.size()));
        const std::filesystem::path installDir(g.g_szInstallDir);
        KAVEL_FUZZ_CHECK(installDir.lexically_normal() == installDir);
    }
    KAVEL_FUZZ_CHECK(EndsInSlash(g.g_szInstallDir));
    CheckFileEntries(g);
    CheckGroupEntries(g);
    return 0;
}
