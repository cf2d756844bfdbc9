#include "window_rules/command_rules.h"

#include "window_rules/resource_ids.h"

#include <algorithm>
#include <array>

namespace kavel {

namespace {

// Commands whose dialogs, list actions, tray or help are still to come.
constexpr std::array kNotYetOffered = {
    id::kExport,    id::kExportKey,
    id::kToTray,    id::kToTrayKey,   id::kFromTray,
    id::kHelp,      id::kHomePage,    id::kContact,
};

}  // namespace

bool IsCommandOffered(int command)
{
    return std::find(kNotYetOffered.begin(), kNotYetOffered.end(), command) == kNotYetOffered.end();
}

bool CommandRuleAllows(int command, const CommandContext& context)
{
    switch (command) {
    case id::kEditUser:
    case id::kDeleteUser:
        return context.selectedRows > 0;
    case id::kEditGroup:
    case id::kDeleteGroup:
        return !context.rootSelected;
    case id::kSendMail:
        return context.canSendMail;
    case id::kOpenUrl:
        return context.canOpenUrl;
    case id::kExport:
        return context.listedRows > 0;
    default:
        return true;
    }
}

bool IsCommandEnabled(int command, const CommandContext& context)
{
    return IsCommandOffered(command) && CommandRuleAllows(command, context);
}

}  // namespace kavel
