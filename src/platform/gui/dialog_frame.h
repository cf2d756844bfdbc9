#pragma once

// The frame of every dialog of both programs: a title and a close button,
// and no minimise or maximise button, which a dialog has no use for.

#include <QDialog>
#include <QLayout>
#include <Qt>

namespace kavel {

inline constexpr Qt::WindowFlags kDialogFrame =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// Keeps `dialog` at the size its contents ask for, as dialog boxes are: the
// user does not resize it, so no window manager offers to maximise it. Call
// once the layout is set; a minimum size belongs to the contents then.
inline void KeepDialogSize(QDialog& dialog)
{
    dialog.layout()->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace kavel
