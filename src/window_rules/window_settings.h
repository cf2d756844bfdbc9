#pragma once

// The main window's remembered placement and pane sizes in [window] of the
// settings file, and whether the information pane is shown ([user] pane).

#include <optional>
#include <span>

namespace kavel {

// The largest distance in pixels from the screen origin that a value read
// from [window] may have. A larger one comes from a damaged file; keeping
// every value within it keeps every sum and difference of two values within
// int.
inline constexpr int kPixelLimit = 1'000'000;

struct WindowPlacement {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    // A placement counts only when top and bottom are both non-zero.
    bool IsRemembered() const { return top != 0 && bottom != 0; }
};

// A remembered placement that is out of range or has no area reads as none.
WindowPlacement ReadWindowPlacement();

// The part of one screen that windows may use (without panels and docks), in
// screen pixels; right and bottom lie just outside, as in WindowPlacement.
struct ScreenArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Where the window opens: the remembered placement, moved and if need be
// shrunk to lie wholly within the screen it overlaps most. Nothing (the
// default placement) when none is remembered or no screen shows any of it.
// Without any screen to compare with, the remembered placement stays.
std::optional<WindowPlacement> PlacementOnScreens(const WindowPlacement& remembered,
                                                  std::span<const ScreenArea> screens);

// Where the display server places every window itself (Wayland lets no
// program place its window), only the size is the program's.
struct WindowSize {
    int width = 0;
    int height = 0;

    bool operator==(const WindowSize&) const = default;
};

// The remembered size, shrunk to fit `screen`, the screen the window opens
// on; nothing when none is remembered.
std::optional<WindowSize> RememberedSizeOn(const WindowPlacement& remembered, const ScreenArea& screen);

// The placement to write for a window of `size` whose position the display
// server keeps to itself: the remembered position stays, for a session that
// places windows where the program says; without one, the window counts as
// centred on `screen`.
WindowPlacement PlacementOfSize(const WindowPlacement& remembered, WindowSize size, const ScreenArea& screen);

struct PaneSizes {
    int treeWidth = 200;    // [window] center
    int upperHeight = 200;  // [window] low
};

// Each size is kept within 0 and kPixelLimit.
PaneSizes ReadPaneSizes();

// Writes the placement and the pane sizes into [window] with one replacement
// of the file; the upper height ([window] low) only for a window with the
// information pane. Raises FileError when the file could not be written.
void WriteWindowSettings(const WindowPlacement& placement, const PaneSizes& sizes, bool withInfoPane);

// [user] pane: 0 shows the information pane, anything else leaves it out.
bool ReadNoInfoPane();

}  // namespace kavel
