/*
 * Keeps the notification-area icon and its menu, and answers whether the desktop has such an area
 * at all. TrayArea::IsAvailable keeps the answer of IsAvailableNow for a while; CTrayIcon builds
 * the icon, a three-item menu whose actions hold their command number as data and emit
 * commandRequested, and a watch timer that Show starts and Remove stops. Each tick of that timer
 * asks the current TrayAreaService directly, not through the kept answer, and emits
 * restoreRequested when the area is gone.
 */
#include "app/tray_icon.h"

#include "platform/gui/artwork.h"
#include "window_rules/resource_ids.h"

#include <QSystemTrayIcon>
#include <QTimer>

namespace kavel {

namespace {

constexpr int kAreaCheckMs = 3000;

}  // namespace

bool TrayArea::IsAvailable() const
{
    // An invalid timer means the area was never asked about, so the first call always asks. For
    // example, after asking at 0 ms, calls up to 3000 ms reuse the answer, and a call at 3001 ms
    // asks again and restarts the clock.
    if (!m_sinceAsked.isValid() || m_sinceAsked.elapsed() > kAreaCheckMs) {
        m_available = IsAvailableNow();
        m_sinceAsked.start();
    }
    return m_available;
}

bool DesktopTrayArea::IsAvailableNow() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

CTrayIcon::CTrayIcon(QObject* parent)
    : QObject(parent),
      m_icon(new QSystemTrayIcon(ArtworkIcon("app"), this)),
      m_menu("タスクトレイ"),
      m_areaWatch(new QTimer(this))
{
    m_areaWatch->setObjectName("trayAreaWatch");
    m_areaWatch->setInterval(kAreaCheckMs);
    connect(m_areaWatch, &QTimer::timeout, this, [this] {
        if (!TrayAreaService::Current().IsAvailableNow())
            emit restoreRequested();
    });
    m_icon->setToolTip("カヴェル");
    const auto add = [this](int command, const char* text) {
        QAction* action = m_menu.addAction(QString::fromUtf8(text));
        action->setData(command);
        connect(action, &QAction::triggered, this, [this, command] { emit commandRequested(command); });
    };
    add(id::kFromTray, "画面を表示...");
    add(id::kHelp, "トピック検索(&H)...");
    m_menu.addSeparator();
    add(id::kExit, "カヴェルを終了");
    m_icon->setContextMenu(&m_menu);
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // A single press of the left button; the menu comes by itself.
        if (reason == QSystemTrayIcon::Trigger)
            emit restoreRequested();
    });
}

void CTrayIcon::Show()
{
    m_icon->show();
    m_areaWatch->start();
}

void CTrayIcon::Remove()
{
    m_areaWatch->stop();
    m_icon->hide();
}

bool CTrayIcon::IsShown() const
{
    return m_icon->isVisible();
}

}  // namespace kavel
