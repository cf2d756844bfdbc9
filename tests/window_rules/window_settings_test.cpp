#include "window_rules/window_settings.h"

#include "document_fixture.h"

namespace kavel {
namespace {

class WindowSettings : public test::ProgramFolderTest {};

TEST_F(WindowSettings, DefaultsOnAFirstStart)
{
    EXPECT_FALSE(ReadWindowPlacement().IsRemembered());
    EXPECT_EQ(ReadPaneSizes().treeWidth, 200);
    EXPECT_EQ(ReadPaneSizes().upperHeight, 200);
    EXPECT_FALSE(ReadNoInfoPane());
}

TEST_F(WindowSettings, PlacementNeedsTopAndBottom)
{
    Write("kavel.ini", "[window]\r\ntop=0\r\nbottom=500\r\nleft=10\r\nright=400\r\n[user]\r\npane=1\r\n");
    EXPECT_FALSE(ReadWindowPlacement().IsRemembered());
    EXPECT_TRUE(ReadNoInfoPane());

    WriteWindowPlacement({10, 20, 810, 620});
    WriteTreeWidth(180);
    WriteUpperHeight(300);
    EXPECT_EQ(Read("kavel.ini"), "[window]\r\ntop=20\r\nbottom=620\r\nleft=10\r\nright=810\r\n"
                                 "center=180\r\nlow=300\r\n[user]\r\npane=1\r\n");
    const WindowPlacement placement = ReadWindowPlacement();
    EXPECT_TRUE(placement.IsRemembered());
    EXPECT_EQ(placement.right, 810);
    EXPECT_EQ(ReadPaneSizes().treeWidth, 180);
}

}  // namespace
}  // namespace kavel
