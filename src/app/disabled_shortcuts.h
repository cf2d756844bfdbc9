#pragma once

// Keeps the key of a disabled command from the focused widget: a disabled
// accelerator swallows its key, so Ctrl+Down with the tray command disabled
// does not move the tree's selection instead.

#include <QObject>

class QKeyEvent;
class QWidget;

namespace kavel {

class DisabledShortcuts : public QObject {
public:
    // Watches the key presses in `window`, whose own actions carry the
    // shortcuts; lives as long as the window.
    explicit DisabledShortcuts(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsDisabledShortcut(const QKeyEvent& event) const;

    QWidget& m_window;
};

}  // namespace kavel
