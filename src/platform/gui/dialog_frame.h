#pragma once

// The frame of every dialog of both programs: a title and a close button,
// and no minimise or maximise button, which a dialog has no use for.

#include <Qt>

namespace kavel {

inline constexpr Qt::WindowFlags kDialogFrame =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

}  // namespace kavel
