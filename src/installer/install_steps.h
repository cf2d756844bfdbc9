#pragma once

// The installation itself, after the wizard's questions: the copy sequence
// that the copy page runs one step at a time, the uninstall entry, and what
// Finish starts.

#include "installer/setup_state.h"

namespace kavel::setup {

// N + 4 steps: the install folder, the setup program, the settings file, the
// N entries, then shortcuts and the uninstall entry.
int CopyStepCount(const SetupState& g);

// Runs step g_nCopyStep and moves on to the next.
void CopyStep(SetupState& g);

// Registers the installed setup program as the remover ("<folder>/setup.run"
// /r) under the uninstall key named by Folder. False when the store cannot
// be written; nothing is shown.
bool RegisterUninstall(const SetupState& g);

// Starts the installed program (entry 1) in the install folder and opens the
// "Open" file, when the settings name one, with the desktop.
void FinishInstall(SetupState& g);

}  // namespace kavel::setup
