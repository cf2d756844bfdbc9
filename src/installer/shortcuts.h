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
    std::string_view categories;  // the menu categories, ";" after each
};

// The arguments of a [Group] entry as a command line splits them: blanks
// separate them, double quotes group blanks into one argument and are
// removed ("--book \"My Book\" 100%" gives three).
std::vector<std::string> SplitArguments(std::string_view text);

// The text of a .desktop file that starts `entry`. A target that is not an
// executable file is a document and is opened with xdg-open; a program whose
// path holds "%" is started through env, so GLib's menus list it.
std::string DesktopEntryText(const DesktopEntry& entry);

// The PNG named after the target beside it ("kavel" → "kavel.png",
// "setup.run" → "setup.png"), or nothing when there is none.
std::string IconBeside(const std::string& target);

// Creates (remove false) or removes the shortcuts of one kind: the Start menu
// (a folder named Title holding the [Group] entries, or one entry named
// Title), the desktop or the autostart folder (one entry named Title that
// starts [Install] entry 1). Failures are silent.
void MakeShortcuts(SetupState& g, int kind, bool remove);

// Creates or removes the menu entry "<Title>の削除" that starts the installed
// setup program with "/r", in the folder of the menu entries. It is made with
// every installation whatever the shortcut page said, so the program can
// always be removed from the menu.
void MakeRemovalEntry(SetupState& g, bool remove);

}  // namespace kavel::setup
