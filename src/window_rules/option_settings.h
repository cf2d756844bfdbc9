#pragma once

// The settings of the options dialog in the settings file: what a
// double-click (or Enter) on a person does, [list] click, whether the
// information pane is shown, [user] pane, and whether the name column sorts
// by the readings of the names, [list] readingsort.

namespace kavel {

enum class DoubleClickAction { EditUser = 0, SendMail = 1, OpenUrl = 2 };

// 0 edits, 1 mails; any other stored value reads as OpenUrl.
DoubleClickAction ReadDoubleClickAction();

// True when [list] readingsort is 1: the name column sorts in the 50-sound
// order of the readings, as the reading column does, rather than by bytes.
bool ReadNameSortsByReading();

// Writes the choices with one replacement of the file, so they are kept or
// lost together: [list] click, and [user] pane (0 shown, 1 not) and [list]
// readingsort (1 or 0) only when they differ from what the file holds now,
// so a value such as 5 stays when the choice is unchanged and a book whose
// user never chose keeps its file as it was. True when the pane choice
// changed. Raises FileError when the file could not be written.
bool StoreOptions(DoubleClickAction action, bool infoPaneShown, bool nameSortsByReading);

}  // namespace kavel
