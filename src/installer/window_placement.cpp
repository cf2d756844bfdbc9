/*
 * Centres a window on the screen it is on, falling back to the primary screen; with no screen at
 * all the window stays where it is.
 */
#include "installer/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace kavel::setup {

void CenterWindow(QWidget* window)
{
    const QScreen* screen = window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect area = screen->geometry();
    // The frame size includes the window decorations, so the whole window is centred.
    const QSize size = window->frameGeometry().size();
    window->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

}  // namespace kavel::setup
