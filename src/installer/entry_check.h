#pragma once

// The names the settings file gives, checked before anything is copied or
// deleted: a name that leads out of its folder would let the copy take a
// file from elsewhere or replace, and the removal delete, a file of the
// user's. A refusal names the settings file, the section, the entry as
// written and the reason.

#include "installer/setup_state.h"

#include <QString>

#include <string_view>

namespace kavel::setup {

// Every [Install] source (below the source folder) and destination (below
// its base folder) and every [Group] target (below the install folder)
// names a file, without "/" at its start or a ".." segment. False after the
// message on the first entry that does not.
bool EntriesStayInside(SetupState& g);

// Before installing: every [Install] source, with its symbolic links
// followed, lies inside the source folder. A missing source is left to the
// copy to report. False after the message on the first that does not.
bool SourcesStayInsideSourceFolder(SetupState& g);

// The error box for a refused entry `key` of `section`, with its value as
// the settings file holds it and `reason`.
void ShowRefusedEntry(const SetupState& g, std::string_view section, std::string_view key, const QString& reason);

}  // namespace kavel::setup
