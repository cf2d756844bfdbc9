/*
 * Keeps the main window's placement and pane sizes in the settings file, and fits a remembered
 * placement to the screens that exist now. Reading turns a remembered placement into all zeros
 * when a coordinate passes kPixelLimit or the rectangle has no area. PlacementOnScreens picks the
 * screen that overlaps it most and then fits each axis with FitSpan. RememberedSizeOn and
 * PlacementOfSize serve sessions where only the size belongs to the program. Writing hands all
 * entries to one ProfileWriteEntries call.
 */
#include "window_rules/window_settings.h"

#include "document/user_file.h"
#include "storage/program_files.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace kavel {

namespace {

// Both ends count: -1'000'000 passes and 1'000'001 fails.
bool WithinPixelLimit(int value)
{
    return value >= -kPixelLimit && value <= kPixelLimit;
}

// Every coordinate must be within the limit and the width and height must be positive, so left 100
// with right 100 is refused.
bool IsUsable(const WindowPlacement& placement)
{
    return std::ranges::all_of(std::initializer_list<int>{placement.left, placement.top, placement.right,
                                                          placement.bottom},
                               WithinPixelLimit)
           && placement.right > placement.left && placement.bottom > placement.top;
}

// The common area in square pixels; 64 bits, as two screens' worth of pixels
// exceed int.
std::int64_t OverlapArea(const WindowPlacement& window, const ScreenArea& screen)
{
    const std::int64_t width = std::min(window.right, screen.right) - std::max(window.left, screen.left);
    const std::int64_t height = std::min(window.bottom, screen.bottom) - std::max(window.top, screen.top);
    // Right and bottom lie just outside, so edges that only touch give zero: a window spanning
    // 0..100 and a screen spanning 100..200 give width 0.
    return width > 0 && height > 0 ? width * height : 0;
}

// The span [start, end) shrunk to at most the length of [low, high) and moved
// into it.
std::pair<int, int> FitSpan(int start, int end, int low, int high)
{
    // Example: with start -50, end 150, low 0 and high 100, length is min(200, 100) = 100 and the
    // start clamps into [0, 0], which gives {0, 100}. With start 80 and end 130, length is 50 and
    // clamp(80, 0, 50) gives {50, 100}.
    const int length = std::min(end - start, high - low);
    const int fittedStart = std::clamp(start, low, high - length);
    return {fittedStart, fittedStart + length};
}

int ReadPaneSize(const char* key)
{
    // A missing key gives 200. A damaged value such as -5 reads as 0.
    return std::clamp(ProfileReadInt(kSettingsFile, "window", key, 200), 0, kPixelLimit);
}

}  // namespace

WindowPlacement ReadWindowPlacement()
{
    const WindowPlacement placement{
        ProfileReadInt(kSettingsFile, "window", "left", 0), ProfileReadInt(kSettingsFile, "window", "top", 0),
        ProfileReadInt(kSettingsFile, "window", "right", 0),
        ProfileReadInt(kSettingsFile, "window", "bottom", 0)};
    // An unremembered placement (top or bottom 0) is returned as read. Only a remembered one that
    // fails IsUsable becomes all zeros, which IsRemembered then reports as none.
    if (placement.IsRemembered() && !IsUsable(placement))
        return {};
    return placement;
}

std::optional<WindowPlacement> PlacementOnScreens(const WindowPlacement& remembered,
                                                  std::span<const ScreenArea> screens)
{
    if (!remembered.IsRemembered() || !IsUsable(remembered))
        return std::nullopt;
    if (screens.empty())
        return remembered;
    // The projection compares overlap areas, and on a tie max_element keeps the earlier screen in
    // the span.
    const auto most = std::ranges::max_element(
        screens, {}, [&](const ScreenArea& screen) { return OverlapArea(remembered, screen); });
    // Even the best screen shows none of the window, so the caller falls back to the default
    // placement.
    if (OverlapArea(remembered, *most) == 0)
        return std::nullopt;
    // Example: a remembered span 1900..2100 with a best screen of 0..1920 has length 200 and start
    // clamp(1900, 0, 1720), giving 1720..1920.
    const auto [left, right] = FitSpan(remembered.left, remembered.right, most->left, most->right);
    const auto [top, bottom] = FitSpan(remembered.top, remembered.bottom, most->top, most->bottom);
    return WindowPlacement{left, top, right, bottom};
}

std::optional<WindowSize> RememberedSizeOn(const WindowPlacement& remembered, const ScreenArea& screen)
{
    if (!remembered.IsRemembered() || !IsUsable(remembered))
        return std::nullopt;
    // Position plays no part, and each side is capped separately: 1200x800 on a 1024x768 screen
    // gives 1024x768.
    return WindowSize{std::min(remembered.right - remembered.left, screen.right - screen.left),
                      std::min(remembered.bottom - remembered.top, screen.bottom - screen.top)};
}

WindowPlacement PlacementOfSize(const WindowPlacement& remembered, WindowSize size, const ScreenArea& screen)
{
    // A usable remembered position keeps its top-left corner, and only the size is replaced.
    if (remembered.IsRemembered() && IsUsable(remembered))
        return {remembered.left, remembered.top, remembered.left + size.width, remembered.top + size.height};
    // std::max keeps a window wider than the screen at the screen's left edge. Integer division
    // rounds down here, so a width of 801 on a 1920-wide screen gives left 559.
    const int left = screen.left + std::max(0, (screen.right - screen.left - size.width) / 2);
    const int top = screen.top + std::max(0, (screen.bottom - screen.top - size.height) / 2);
    return {left, top, left + size.width, top + size.height};
}

PaneSizes ReadPaneSizes()
{
    // The order center, low matches PaneSizes' fields, treeWidth then upperHeight.
    return {ReadPaneSize("center"), ReadPaneSize("low")};
}

void WriteWindowSettings(const WindowPlacement& placement, const PaneSizes& sizes, bool withInfoPane)
{
    // The index order top, left, bottom, right, center, low is also the order in which the entries
    // reach the file.
    const std::string values[] = {NumberToText(placement.top),    NumberToText(placement.left),
                                  NumberToText(placement.bottom), NumberToText(placement.right),
                                  NumberToText(sizes.treeWidth),  NumberToText(sizes.upperHeight)};
    const profile::Entry entries[] = {{"window", "top", values[0]},    {"window", "left", values[1]},
                                      {"window", "bottom", values[2]}, {"window", "right", values[3]},
                                      {"window", "center", values[4]}, {"window", "low", values[5]}};
    // Cutting to five drops only "low", so "low" has to stay last in both arrays.
    ProfileWriteEntries(kSettingsFile, std::span(entries).first(withInfoPane ? 6 : 5));
}

bool ReadNoInfoPane()
{
    // When the key is missing this reads 0, so the information pane is shown.
    return ProfileReadInt(kSettingsFile, "user", "pane", 0) != 0;
}

}  // namespace kavel
