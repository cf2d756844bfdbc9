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
    // The desktop shows icons in a notification area: without one, a window
    // put away could not be brought back.
    bool trayAvailable = false;
};

// The enabling rule of `command`: true for a command without one.
bool IsCommandEnabled(int command, const CommandContext& context);

}  // namespace kavel
