#pragma once

// The icon in the desktop's notification area while the main window is put
// away: a press of the left button brings the window back, the right button
// opens the tray menu, whose items arrive as ordinary commands.

#include "platform/replaceable.h"

#include <QMenu>
#include <QObject>

class QSystemTrayIcon;

namespace kavel {

// Whether the desktop shows icons in a notification area.
class TrayArea {
public:
    virtual ~TrayArea() = default;
    virtual bool IsAvailable() const = 0;
};

class DesktopTrayArea : public TrayArea {
public:
    bool IsAvailable() const override;
};

// The desktop's area unless a ScopedTrayArea stands in for it (tests).
using TrayAreaService = Replaceable<TrayArea, DesktopTrayArea>;
using ScopedTrayArea = TrayAreaService::Scope;

class CTrayIcon : public QObject {
    Q_OBJECT

public:
    explicit CTrayIcon(QObject* parent);

    void Show();
    void Remove();
    bool IsShown() const;

signals:
    void restoreRequested();
    void commandRequested(int command);

private:
    QSystemTrayIcon* m_icon;
    QMenu m_menu;
};

}  // namespace kavel
