#pragma once

// The icon in the desktop's notification area while the main window is put
// away: a press of the left button brings the window back, the right button
// opens the tray menu, whose items arrive as ordinary commands.

#include "platform/replaceable.h"

#include <QElapsedTimer>
#include <QMenu>
#include <QObject>

class QSystemTrayIcon;
class QTimer;

namespace kavel {

// Whether the desktop shows icons in a notification area.
class TrayArea {
public:
    virtual ~TrayArea() = default;
    // Asks the desktop.
    virtual bool IsAvailableNow() const = 0;
    // Asking costs a round trip to the desktop, and the enabling rules ask
    // on every change of the selection: their answer is kept for a few
    // seconds, so a panel that starts after the program is still seen.
    bool IsAvailable() const;

private:
    mutable bool m_available = false;
    mutable QElapsedTimer m_sinceAsked;
};

class DesktopTrayArea : public TrayArea {
public:
    bool IsAvailableNow() const override;
};

// The desktop's area unless a ScopedTrayArea stands in for it (tests).
using TrayAreaService = Replaceable<TrayArea, DesktopTrayArea>;
using ScopedTrayArea = TrayAreaService::Scope;

class CTrayIcon : public QObject {
    Q_OBJECT

public:
    explicit CTrayIcon(QObject* parent);

    // Shows the icon and watches the notification area: should it go away
    // (the panel ends), restoreRequested brings the window back, which could
    // not be reached otherwise.
    void Show();
    void Remove();
    bool IsShown() const;

signals:
    void restoreRequested();
    void commandRequested(int command);

private:
    QSystemTrayIcon* m_icon;
    QMenu m_menu;
    QTimer* m_areaWatch;
};

}  // namespace kavel
