/*
 * Scoped guards: WaitCursor pushes and pops Qt's override cursor; PaintLock disables a widget's
 * updates and restores the earlier setting.
 */
#include "platform/gui/ui_guards.h"

#include <QApplication>

namespace kavel {

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}

PaintLock::PaintLock(QWidget* widget) : m_widget(widget)
{
    if (m_widget) {
        m_wasEnabled = m_widget->updatesEnabled();
        m_widget->setUpdatesEnabled(false);
    }
}

PaintLock::~PaintLock()
{
    // A widget destroyed meanwhile leaves the QPointer null, so nothing is touched.
    if (m_widget)
        m_widget->setUpdatesEnabled(m_wasEnabled);
}

}  // namespace kavel
