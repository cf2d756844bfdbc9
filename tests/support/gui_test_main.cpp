// Runs GoogleTest inside a QApplication, so tests can build real widgets
// (offscreen: QT_QPA_PLATFORM is set by CTest).

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
