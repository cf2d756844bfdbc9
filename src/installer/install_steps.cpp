#include "installer/install_steps.h"

#include "installer/file_copy.h"
#include "installer/folders.h"
#include "installer/launcher.h"
#include "installer/messages.h"
#include "installer/path_text.h"
#include "installer/registry_store.h"
#include "installer/settings.h"
#include "installer/shortcuts.h"
#include "platform/native_path.h"
#include "platform/shell.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace kavel::setup {

namespace {

constexpr std::string_view kCreatedFolderValue = "CreatedFolder";

std::string UninstallKey(const SetupState& g)
{
    return std::string(kUninstallKey) + g.g_szFolder;
}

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

// The folders an earlier installation into this key made and the ones this
// run made, each once. The install folder and those in it go with the
// removal's folder tree; a name with a line break cannot be kept in the store.
std::vector<std::string> FoldersToRecord(const SetupState& g)
{
    std::vector<std::string> folders = RecordedFolders(g);
    folders.insert(folders.end(), g.g_createdFolders.begin(), g.g_createdFolders.end());
    std::erase_if(folders, [&g](const std::string& folder) {
        return folder.starts_with(g.g_szInstallDir) || folder.find_first_of("\r\n") != std::string::npos;
    });
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    return folders;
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
        // Nothing can be copied into a folder that is not there: the
        // sequence ends at once instead of failing file by file.
        if (!CreateFolderLevels(g, g.g_szInstallDir)) {
            g.g_bCopyFailed = true;
            g.g_nCopyStep = CopyStepCount(g);
        }
    } else if (step <= g.g_nFileCount + 2) {
        ResolveFileEntry(g, step - 2);
        if (!CopyEntryFile(g))
            g.g_bCopyFailed = true;
    } else if (step == g.g_nFileCount + 3 && !g.g_bCopyFailed) {
        MakeChosenShortcuts(g);
        MakeRemovalEntry(g, false);
        RegisterUninstall(g);
    }
}

// The title stays CP932; the UninstallString and the folders keep their
// native bytes, since only this program reads them and a folder may hold
// characters that CP932 has not.
bool RegisterUninstall(SetupState& g)
{
    CreateFolderLevels(g, AddBackslash(RegistryFilePath().parent_path().native()));
    const std::string uninstall = "\"" + g.g_szInstallDir + g.g_szSelfName + "\" /r";
    const std::vector<std::string> folders = FoldersToRecord(g);
    std::vector<std::string> names;
    for (std::size_t i = 1; i <= folders.size(); ++i)
        names.push_back(std::string(kCreatedFolderValue) + std::to_string(i));
    std::vector<std::pair<std::string_view, std::string_view>> values = {
        {"DisplayName", g.g_szTitle},
        {"UninstallString", uninstall},
    };
    for (std::size_t i = 0; i < folders.size(); ++i)
        values.emplace_back(names[i], folders[i]);
    return WriteRegistryValues(RegistryRoot::LocalMachine, UninstallKey(g), values);
}

QString CopyResultText(const SetupState& g)
{
    const QString folder = PathToQString(g.g_szInstallDir);
    if (!g.g_bCopyFailed)
        return "インストールが完了しました。「完了」を押すと起動します。";
    std::error_code error;
    if (!std::filesystem::is_directory(g.g_szInstallDir, error))
        return "インストールに失敗しました。" + folder + " を作成できないため、ファイルは何もコピーしていません。";
    return "インストールに失敗しました。コピーできたファイルは " + folder
           + " に残してあります。アプリケーションメニューなどへの登録は行っていません。";
}

QString RemovalNote(const SetupState& g)
{
    return "アンインストールはアプリケーションメニューの「" + ToQString(g.g_szTitle) + "の削除」か、「"
           + PathToQString(g.g_szInstallDir + g.g_szSelfName) + " /r」から行うことができます。";
}

std::vector<std::string> RecordedFolders(const SetupState& g)
{
    std::vector<std::string> folders;
    for (int i = 1;; ++i) {
        std::string folder =
            ReadRegistryValue(RegistryRoot::LocalMachine, UninstallKey(g), std::string(kCreatedFolderValue) + std::to_string(i));
        if (folder.empty())
            return folders;
        folders.push_back(std::move(folder));
    }
}

void FinishInstall(SetupState& g)
{
    if (g.g_bCopyFailed)
        return;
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
