#pragma once

// The main window's remembered placement and pane sizes in [window] of the
// settings file, and whether the information pane is shown ([user] pane).

namespace kavel {

struct WindowPlacement {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    // A placement counts only when top and bottom are both non-zero.
    bool IsRemembered() const { return top != 0 && bottom != 0; }
};

WindowPlacement ReadWindowPlacement();
void WriteWindowPlacement(const WindowPlacement& placement);

struct PaneSizes {
    int treeWidth = 200;    // [window] center
    int upperHeight = 200;  // [window] low
};

PaneSizes ReadPaneSizes();
void WriteTreeWidth(int width);
void WriteUpperHeight(int height);

// [user] pane: 0 shows the information pane, anything else leaves it out.
bool ReadNoInfoPane();

}  // namespace kavel
