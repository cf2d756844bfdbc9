#pragma once

class QWidget;

namespace kavel::setup {

// Moves the window to the middle of its screen, keeping its size.
void CenterWindow(QWidget* window);

}  // namespace kavel::setup
