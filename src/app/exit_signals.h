#pragma once

// Turns SIGTERM, SIGINT and SIGHUP (logout, kill, Ctrl+C) into a Qt signal,
// so they run the same exit steps as closing the window.

#include <QObject>

class QSocketNotifier;

namespace kavel {

class ExitSignals : public QObject {
    Q_OBJECT

public:
    explicit ExitSignals(QObject* parent = nullptr);
    ~ExitSignals() override;

signals:
    void exitRequested();

private:
    QSocketNotifier* m_notifier = nullptr;
};

// Closes every open menu and modal dialog as if the user cancelled it, and
// cancels a drag, so that the event loops they run return.
void CloseMenusAndModalDialogs();

}  // namespace kavel
