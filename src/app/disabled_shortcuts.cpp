#include "app/disabled_shortcuts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace kavel {

DisabledShortcuts::DisabledShortcuts(QWidget& window) : QObject(&window), m_window(window)
{
    // Key presses go to the focused child, so only an application filter
    // sees them all; it ignores every other window.
    qApp->installEventFilter(this);
}

bool DisabledShortcuts::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    if (static_cast<QWidget*>(watched)->window() != &m_window)
        return false;
    return IsDisabledShortcut(*static_cast<QKeyEvent*>(event));
}

// An enabled shortcut never gets here: Qt triggers it before the key press is
// delivered. The keypad flag is dropped as Qt's own matching does.
bool DisabledShortcuts::IsDisabledShortcut(const QKeyEvent& event) const
{
    const QKeySequence pressed(QKeyCombination(event.modifiers() & ~Qt::KeypadModifier, Qt::Key(event.key())));
    for (const QAction* action : m_window.actions())
        if (!action->isEnabled() && action->shortcuts().contains(pressed))
            return true;
    return false;
}

}  // namespace kavel
