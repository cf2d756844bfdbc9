#pragma once

// Menu, desktop and autostart entries: freedesktop .desktop files in the
// folders the shell-folder keys name.

#include "installer/setup_state.h"

#include <string>
#include <string_view>
#include <vector>

namespace kavel::setup {

enum ShortcutKind { kStartMenu = 0, kDesktopShortcut = 1, kStartupShortcut = 2 };

struct DesktopEntry {
    std::string name;    // UTF-8
    std::string target;  // the program or document to start
    std::vector<std::string> arguments;
    std::string folder;  // working folder
    std::string icon;    // empty for none
};

// The text of a .desktop file that starts `entry`. A target that is not an
// executable file is a document and is opened with xdg-open.
std::string DesktopEntryText(const DesktopEntry& entry);

// The PNG named after the target beside it ("kavel" → "kavel.png",
// "setup.run" → "setup.png"), or nothing when there is none.
std::string IconBeside(const std::string& target);

// Creates (remove false) or removes the shortcuts of one kind: the Start menu
// (a folder named Title holding the [Group] entries, or one entry named
// Title), the desktop or the autostart folder (one entry named Title that
// starts [Install] entry 1). Failures are silent.
void MakeShortcuts(SetupState& g, int kind, bool remove);

}  // namespace kavel::setup
