/*
 * Maps each command id to the one CommandContext value that enables it; import and any command not
 * listed stay enabled.
 */
#include "window_rules/command_rules.h"

#include "window_rules/resource_ids.h"

namespace kavel {

bool IsCommandEnabled(int command, const CommandContext& context)
{
    switch (command) {
    case id::kEditUser:
    case id::kDeleteUser:
        return context.selectedRows > 0;
    case id::kEditGroup:
    case id::kDeleteGroup:
        // Editing or deleting needs a group other than the root.
        return !context.rootSelected;
    case id::kSendMail:
        return context.canSendMail;
    case id::kOpenUrl:
        return context.canOpenUrl;
    case id::kExport:
        return context.listedRows > 0;
    case id::kImport:
        return true;
    case id::kToTray:
    case id::kToTrayKey:
        return context.trayAvailable;
    default:
        return true;
    }
}

}  // namespace kavel
