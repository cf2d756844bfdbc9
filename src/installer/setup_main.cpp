#include "installer/setup_main.h"

#include "installer/entry_check.h"
#include "installer/folders.h"
#include "installer/install_wizard.h"
#include "installer/messages.h"
#include "installer/removal.h"
#include "installer/settings.h"
#include "installer/uninstall_dialog.h"
#include "platform/single_instance.h"

#include <optional>

namespace kavel::setup {

namespace {

// The removal deletes the folder it is pointed at, so that must be a full
// path and never "/" or the home folder.
bool IsRemovableFolder(const std::string& folder)
{
    return folder.starts_with('/') && !IsRootFolder(folder);
}

// Two runs at once would copy into and delete from the same folders and
// stores, each reporting the other's work as failures.
void ReportAlreadyRunning(const SetupState& g)
{
    ShowMessage(nullptr, "セットアップは既に実行中です。実行中のセットアップが終わってから、もう一度実行してください。",
                ToQString(g.g_szTitle), MessageButtons::Ok, MessageIcon::Information);
}

}  // namespace

int RunSetup(const std::string& selfPath, const std::vector<std::string>& arguments)
{
    const CommandLine commandLine = ParseCommandLine(JoinArguments(arguments));
    const bool removing = commandLine.mode == SetupMode::Remove;
    SetupState g;
    SetSourcePath(g, removing ? commandLine.removalPath : selfPath);
    if (removing && !IsRemovableFolder(g.g_szSourceDir)) {
        ShowSettingsError();
        return 1;
    }
    if (!LoadSettings(g))
        return 1;
    std::optional<SingleInstanceLock> lock(std::in_place, kSetupLockName);
    if (lock->IsHeldElsewhere()) {
        ReportAlreadyRunning(g);
        return 1;
    }

    switch (commandLine.mode) {
    case SetupMode::Install: {
        if (!SourcesStayInsideSourceFolder(g))
            return 1;
        InstallWizard wizard(g);
        wizard.exec();
        break;
    }
    case SetupMode::AskRemoval:
        if (const auto copy = PrepareRemoval(g, selfPath)) {
            // The copy takes the lock over.
            lock.reset();
            StartRemoval(*copy, selfPath);
        }
        break;
    case SetupMode::Remove:
        RunUninstall(g, selfPath);
        break;
    }
    return 0;
}

}  // namespace kavel::setup
