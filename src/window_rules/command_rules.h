#pragma once

// When each command of the menu and toolbar can be used: one place for every
// enabling rule of the main window.

namespace kavel {

// What the rules look at, as the window is now.
struct CommandContext {
    int listedRows = 0;       // rows in the user list
    int selectedRows = 0;     // selected rows in the user list
    bool rootSelected = true; // the group tree's root "全体" is selected
    bool canSendMail = false; // the first selected person has a mail address
    bool canOpenUrl = false;  // the first selected person has a home page
};

// The enabling rule of `command` alone: true for a command without one.
bool CommandRuleAllows(int command, const CommandContext& context);

// True when `command` is offered and its rule allows it now.
bool IsCommandEnabled(int command, const CommandContext& context);

// Commands that stay in the menu and toolbar but are not offered yet.
bool IsCommandOffered(int command);

}  // namespace kavel
