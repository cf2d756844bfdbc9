/*
 * Tests the main window's settings in kavel.ini: the remembered placement, the tree and upper pane
 * sizes, and the information-pane flag. It checks that damaged placements are dropped and that a
 * remembered placement is fitted onto the current screens. It also covers the path that restores
 * only the size and writes back a position at exit.
 */
#include "window_rules/window_settings.h"

#include "document_fixture.h"

#include <optional>
#include <ostream>
#include <vector>

namespace kavel {
namespace {

class WindowSettings : public test::ProgramFolderTest {};

TEST_F(WindowSettings, DefaultsOnAFirstStart)
{
    // A folder with no settings gives no placement, 200-pixel panes and the information pane
    // shown.
    EXPECT_FALSE(ReadWindowPlacement().IsRemembered());
    EXPECT_EQ(ReadPaneSizes().treeWidth, 200);
    EXPECT_EQ(ReadPaneSizes().upperHeight, 200);
    EXPECT_FALSE(ReadNoInfoPane());
}

TEST_F(WindowSettings, PlacementNeedsTopAndBottom)
{
    // With top at 0 the placement counts as not remembered, though the other three sides are set;
    // pane=1 turns the information pane off.
    Write("kavel.ini", "[window]\r\ntop=0\r\nbottom=500\r\nleft=10\r\nright=400\r\n[user]\r\npane=1\r\n");
    EXPECT_FALSE(ReadWindowPlacement().IsRemembered());
    EXPECT_TRUE(ReadNoInfoPane());

    // The rectangle is left, top, right, bottom and the panes are tree width then upper height;
    // the [user] section is kept.
    WriteWindowSettings({10, 20, 810, 620}, {180, 300}, true);
    EXPECT_EQ(Read("kavel.ini"), "[window]\r\ntop=20\r\nbottom=620\r\nleft=10\r\nright=810\r\n"
                                 "center=180\r\nlow=300\r\n[user]\r\npane=1\r\n");
    const WindowPlacement placement = ReadWindowPlacement();
    EXPECT_TRUE(placement.IsRemembered());
    EXPECT_EQ(placement.right, 810);
    EXPECT_EQ(ReadPaneSizes().treeWidth, 180);

    // Without the information pane its height stays as it was.
    WriteWindowSettings({0, 5, 100, 205}, {90, 40}, false);
    EXPECT_EQ(Read("kavel.ini"), "[window]\r\ntop=5\r\nbottom=205\r\nleft=0\r\nright=100\r\n"
                                 "center=90\r\nlow=300\r\n[user]\r\npane=1\r\n");
}

}  // namespace
}  // namespace kavel

namespace kavel {
namespace {

class DamagedWindowSettings : public test::ProgramFolderTest,
                              public ::testing::WithParamInterface<const char*> {};

// Values no screen arrangement makes, that would overflow the window's size
// arithmetic, or that leave no area: the window then opens at its default.
TEST_P(DamagedWindowSettings, GiveTheDefaultPlacement)
{
    // The five values: a width that overflows int, a top far off any screen, a bottom beyond int,
    // right left of left, and zero height.
    Write("kavel.ini", std::string("[window]\r\n") + GetParam());
    EXPECT_FALSE(ReadWindowPlacement().IsRemembered());
}

INSTANTIATE_TEST_SUITE_P(
    Placements, DamagedWindowSettings,
    ::testing::Values("left=-2147483648\r\ntop=10\r\nright=2147483647\r\nbottom=500\r\n",
                      "left=10\r\ntop=-2000000\r\nright=400\r\nbottom=500\r\n",
                      "left=10\r\ntop=20\r\nright=400\r\nbottom=99999999999\r\n",
                      "left=400\r\ntop=20\r\nright=10\r\nbottom=500\r\n",
                      "left=10\r\ntop=500\r\nright=400\r\nbottom=500\r\n"));

TEST_F(WindowSettings, PaneSizesStayWithinZeroAndThePixelLimit)
{
    // Out-of-range pane sizes are clamped to 0 at the low end and kPixelLimit at the high end.
    Write("kavel.ini", "[window]\r\ncenter=-2147483648\r\nlow=2147483647\r\n");
    EXPECT_EQ(ReadPaneSizes().treeWidth, 0);
    EXPECT_EQ(ReadPaneSizes().upperHeight, kPixelLimit);
}

struct ScreenCase {
    const char* name;
    WindowPlacement remembered;
    std::vector<ScreenArea> screens;
    std::optional<WindowPlacement> expected;
};

// Names the case in gtest failure output instead of printing its bytes.
void PrintTo(const ScreenCase& screenCase, std::ostream* out)
{
    *out << screenCase.name;
}

class Screens : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(Screens, PlacementLiesWhollyOnAScreenOrIsDropped)
{
    const ScreenCase& screenCase = GetParam();
    // The result is either a placement wholly on one screen or none, in which case the window
    // opens at its default.
    const std::optional<WindowPlacement> placed = PlacementOnScreens(screenCase.remembered, screenCase.screens);
    ASSERT_EQ(placed.has_value(), screenCase.expected.has_value());
    if (!placed)
        return;
    EXPECT_EQ(placed->left, screenCase.expected->left);
    EXPECT_EQ(placed->top, screenCase.expected->top);
    EXPECT_EQ(placed->right, screenCase.expected->right);
    EXPECT_EQ(placed->bottom, screenCase.expected->bottom);
}

// The laptop is 1366×740 at the origin; the right monitor lies just beyond it, 1920×1050.
const ScreenArea kLaptop{0, 0, 1366, 740};
const ScreenArea kRightMonitor{1366, 0, 3286, 1050};

// PartlyOff keeps its 800×600 size and is moved so its right and bottom meet the screen's (566 =
// 1366 − 800, 140 = 740 − 600). Across two has 166 pixels on the laptop and 634 on the monitor, so
// it moves to the monitor's left edge. With no screens known the placement is kept unchanged.
INSTANTIATE_TEST_SUITE_P(
    Placements, Screens,
    ::testing::Values(
        ScreenCase{"InsideStays", {50, 60, 850, 660}, {kLaptop}, WindowPlacement{50, 60, 850, 660}},
        ScreenCase{"OnTheRemovedMonitorIsDropped", {1500, 100, 2300, 700}, {kLaptop}, std::nullopt},
        ScreenCase{"PartlyOffIsMovedOn", {1000, 500, 1800, 1100}, {kLaptop}, WindowPlacement{566, 140, 1366, 740}},
        ScreenCase{"LargerThanTheScreenIsShrunk", {-20, 30, 2000, 1200}, {kLaptop}, WindowPlacement{0, 0, 1366, 740}},
        ScreenCase{"AcrossTwoGoesToTheOneShowingMore", {1200, 100, 2000, 700}, {kLaptop, kRightMonitor},
                   WindowPlacement{1366, 100, 2166, 700}},
        ScreenCase{"NotRememberedStaysDefault", {0, 0, 0, 0}, {kLaptop}, std::nullopt},
        ScreenCase{"WithoutScreensStays", {50, 60, 850, 660}, {}, WindowPlacement{50, 60, 850, 660}}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the display server places the window (Wayland), the size alone is
// restored, and the position written at exit is the remembered one, or the
// window centred on its screen when none is remembered.
TEST(SizeOnlyPlacement, RestoresTheSizeAndKeepsTheRememberedPosition)
{
    const struct {
        const char* name;
        WindowPlacement remembered;
        std::optional<WindowSize> restored;
    } restores[] = {
        {"the remembered size, wherever it was", {1500, 100, 2300, 700}, WindowSize{800, 600}},
        {"shrunk to the screen", {-20, 30, 2000, 1200}, WindowSize{1366, 740}},
        {"none remembered", {0, 0, 0, 0}, std::nullopt},
        {"damaged", {400, 20, 10, 500}, std::nullopt},
    };
    // The remembered 800×600 is restored even though it lay off this screen; an oversized window
    // is cut to 1366×740, and a missing or damaged placement gives no size.
    for (const auto& c : restores)
        EXPECT_EQ(RememberedSizeOn(c.remembered, kLaptop), c.restored) << c.name;

    const struct {
        const char* name;
        WindowPlacement remembered;
        WindowPlacement written;
    } saves[] = {
        {"the remembered position stays", {50, 60, 850, 660}, {50, 60, 1050, 760}},
        {"none remembered: centred", {0, 0, 0, 0}, {183, 20, 1183, 720}},
    };
    for (const auto& c : saves) {
        // For a 1000×700 window, a remembered top-left corner of (50, 60) is kept; otherwise it is
        // centred: (1366 − 1000) / 2 = 183 and (740 − 700) / 2 = 20.
        const WindowPlacement written = PlacementOfSize(c.remembered, {1000, 700}, kLaptop);
        EXPECT_EQ((std::vector{written.left, written.top, written.right, written.bottom}),
                  (std::vector{c.written.left, c.written.top, c.written.right, c.written.bottom}))
            << c.name;
    }
}

}  // namespace
}  // namespace kavel
