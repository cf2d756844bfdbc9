#pragma once

// Guards for long work in the window: the wait cursor, and a widget that does
// not repaint while it is rebuilt.

#include <QPointer>
#include <QWidget>

namespace kavel {

// Shows the wait cursor for the lifetime of the object.
class WaitCursor {
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Suspends the painting of `widget` for the lifetime of the object.
class PaintLock {
public:
    explicit PaintLock(QWidget* widget);
    ~PaintLock();
    PaintLock(const PaintLock&) = delete;
    PaintLock& operator=(const PaintLock&) = delete;

private:
    QPointer<QWidget> m_widget;
    bool m_wasEnabled = true;
};

}  // namespace kavel
