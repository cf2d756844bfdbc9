#pragma once

// The setup program's message boxes. Texts from the settings file are CP932,
// paths are native; both become Unicode (ToQString, PathToQString) only where
// they meet a box.

#include "platform/gui/dialogs.h"
#include "platform/gui/qt_text.h"

#include <QString>

class QWidget;

namespace kavel::setup {

// The system's own caption for a message box that names none.
inline constexpr const char* kDefaultCaption = "エラー";

// An error box with the default caption.
void ShowError(QWidget* owner, const QString& text);

// The message for a missing settings file or one without Title or Folder.
void ShowSettingsError();

}  // namespace kavel::setup
