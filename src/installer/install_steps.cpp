#include "installer/install_steps.h"

#include "installer/file_copy.h"
#include "installer/folders.h"
#include "installer/launcher.h"
#include "installer/registry_store.h"
#include "installer/settings.h"
#include "installer/shortcuts.h"
#include "platform/native_path.h"
#include "platform/shell.h"

#include <string>
#include <utility>

namespace kavel::setup {

namespace {

void MakeChosenShortcuts(SetupState& g)
{
    if (g.g_bResident) {
        MakeShortcuts(g, kStartupShortcut, false);
        return;
    }
    if (g.g_bStartMenu)
        MakeShortcuts(g, kStartMenu, false);
    if (g.g_bDesktop)
        MakeShortcuts(g, kDesktopShortcut, false);
}

}  // namespace

int CopyStepCount(const SetupState& g)
{
    return g.g_nFileCount + 4;
}

void CopyStep(SetupState& g)
{
    const int step = g.g_nCopyStep++;
    if (step == 0) {
        CreateFolderLevels(g, g.g_szInstallDir);
    } else if (step <= g.g_nFileCount + 2) {
        ResolveFileEntry(g, step - 2);
        CopyEntryFile(g);
    } else if (step == g.g_nFileCount + 3) {
        MakeChosenShortcuts(g);
        RegisterUninstall(g);
    }
}

// The title stays CP932; the UninstallString keeps the install folder's native
// bytes, since only this program reads it and the folder may hold characters
// that CP932 has not.
bool RegisterUninstall(const SetupState& g)
{
    const std::string uninstall = "\"" + g.g_szInstallDir + g.g_szSelfName + "\" /r";
    const std::pair<std::string_view, std::string_view> values[] = {
        {"DisplayName", g.g_szTitle},
        {"UninstallString", uninstall},
    };
    return WriteRegistryValues(RegistryRoot::LocalMachine, std::string(kUninstallKey) + g.g_szFolder, values);
}

void FinishInstall(SetupState& g)
{
    if (g.g_nFileCount > 0) {
        ResolveFileEntry(g, 1);
        CurrentLauncher().Start(g.g_szEntryTarget, {}, g.g_szInstallDir);
    }
    const std::string open = ReadSetting(g, "Install", "Open");
    if (open.empty())
        return;
    // A relative name lies in the install folder.
    const std::string document = PathFromCp932(open).native();
    CurrentShell().Open(open.starts_with('/') ? document : g.g_szInstallDir + document);
}

}  // namespace kavel::setup
