/*
 * Turns the three exit signals into exitRequested through a socket pair. The handler writes one
 * byte into one end, and a notifier on the other end, run by the event loop, reads that byte and
 * emits the signal. The destructor restores the default handlers and closes both ends.
 */
#include "app/exit_signals.h"

#include <QApplication>
#include <QDialog>
#include <QDrag>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace kavel {

namespace {

// The handler can reach no object, so it shares these ends with the instance; -1 marks a closed
// end.
int g_signalPipe[2] = {-1, -1};

// Only async-signal-safe work here: one byte into the pipe.
void OnSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[0], &byte, 1);
}

}  // namespace

ExitSignals::ExitSignals(QObject* parent) : QObject(parent)
{
    // If the pair cannot be made, no handler is installed and the signals keep their default
    // action.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0)
        return;
    m_notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char byte;
        [[maybe_unused]] const ssize_t read = ::read(g_signalPipe[1], &byte, 1);
        emit exitRequested();
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // With SA_RESTART, a system call that a signal interrupts resumes instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

ExitSignals::~ExitSignals()
{
    // The handlers are reset before the ends are closed, so a late signal never writes to a closed
    // descriptor.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
    delete m_notifier;
    for (int& fd : g_signalPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void CloseMenusAndModalDialogs()
{
    // The loop stops when no popup is left or when one refuses to close, so a refusing popup
    // cannot loop forever.
    for (QWidget* popup = QApplication::activePopupWidget(); popup != nullptr && popup->close();
         popup = QApplication::activePopupWidget()) {
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || !window->isModal())
            continue;
        if (auto* dialog = qobject_cast<QDialog*>(window))
            dialog->reject();
        else
            window->close();
    }
    QDrag::cancel();
}

}  // namespace kavel
