#pragma once

// The settings of the options dialog in the settings file: what a
// double-click (or Enter) on a person does, [list] click, and whether the
// information pane is shown, [user] pane.

namespace kavel {

enum class DoubleClickAction { EditUser = 0, SendMail = 1, OpenUrl = 2 };

// 0 edits, 1 mails; any other stored value reads as OpenUrl.
DoubleClickAction ReadDoubleClickAction();

// Writes both choices with one replacement of the file, so they are kept or
// lost together: [list] click, and [user] pane (0 shown, 1 not) only when
// `infoPaneShown` differs from what the file holds now, so a value such as 5
// stays when the choice is unchanged. True when the pane choice changed.
// Raises FileError when the file could not be written.
bool StoreOptions(DoubleClickAction action, bool infoPaneShown);

}  // namespace kavel
