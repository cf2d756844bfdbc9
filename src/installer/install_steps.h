#pragma once

// The installation itself, after the wizard's questions: the copy sequence
// that the copy page runs one step at a time, the uninstall entry, and what
// Finish starts.

#include "installer/setup_state.h"

#include <QString>

#include <string>
#include <vector>

namespace kavel::setup {

// N + 4 steps: the install folder, the setup program, the settings file, the
// N entries, then the shortcuts, the removal entry and the uninstall entry.
int CopyStepCount(const SetupState& g);

// Runs step g_nCopyStep and moves on to the next. A file that cannot be
// copied sets g_bCopyFailed and the other files are still copied; the last
// step then makes no entry and registers nothing. An install folder that
// cannot be made ends the sequence at once.
void CopyStep(SetupState& g);

// Registers the installed setup program as the remover ("<folder>/setup.run"
// /r) under the uninstall key named by Folder, with the folders this run and
// an earlier installation into the key made. False when the store cannot be
// written; nothing is shown.
bool RegisterUninstall(SetupState& g);

// The copy page's closing text: the installation is complete, or it failed,
// and what stays of it.
QString CopyResultText(const SetupState& g);

// The copy page's sentence on how the program is removed again: the removal
// entry of the applications menu, or the installed setup program with "/r".
QString RemovalNote(const SetupState& g);

// The folders registered under the uninstall key as made by the installation.
std::vector<std::string> RecordedFolders(const SetupState& g);

// Starts the installed program (entry 1) in the install folder and opens the
// "Open" file, when the settings name one, with the desktop. Nothing after a
// failed copy.
void FinishInstall(SetupState& g);

}  // namespace kavel::setup
