// An exit request (SIGTERM, SIGINT, SIGHUP) that arrives while a dialog or a
// menu runs its own event loop: the dialog or menu closes as if cancelled,
// and the exit steps run after that loop has returned, in the application's
// own loop.

#include "window_fixture.h"

#include "app/exit_signals.h"
#include "window_rules/resource_ids.h"

#include <QTest>
#include <QTimer>

#include <csignal>
#include <ostream>

namespace kavel {
namespace {

struct NestedLoopCase {
    const char* name;
    // Opens the dialog or menu on the group "work" and returns once it has
    // closed.
    void (*open)(CMainFrame& frame);
};

void PrintTo(const NestedLoopCase& nestedCase, std::ostream* out)
{
    *out << nestedCase.name;
}

class ExitRequest : public test::WindowTest, public ::testing::WithParamInterface<NestedLoopCase> {};

TEST_P(ExitRequest, ClosesTheDialogOrMenuThenSavesOnce)
{
    Open();
    QtDialogs realDialogs;
    ScopedDialogs shownForReal(realDialogs);
    ExitSignals exitSignals;
    QObject::connect(&exitSignals, &ExitSignals::exitRequested, frame.get(), &CMainFrame::OnExitRequest);
    frame->show();
    QApplication::setActiveWindow(frame.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    SelectGroup("work");

    // Two requests, as from an impatient logout, once the dialog or menu is up.
    QTimer requester;
    QObject::connect(&requester, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget() == nullptr && QApplication::activePopupWidget() == nullptr)
            return;
        requester.stop();
        ::raise(SIGTERM);
        ::raise(SIGTERM);
    });
    bool returned = false;
    std::string settingsWhenReturned;
    QTimer::singleShot(0, frame.get(), [&] {
        requester.start(0);
        GetParam().open(*frame);
        returned = true;
        settingsWhenReturned = Read("kavel.ini");
    });
    // Ends a run whose dialog never closed, so the test fails instead of
    // hanging.
    QTimer::singleShot(10000, frame.get(), [] { QCoreApplication::exit(2); });
    EXPECT_EQ(QCoreApplication::exec(), 0);

    ASSERT_TRUE(returned);
    EXPECT_EQ(settingsWhenReturned.find("[window]"), std::string::npos) << "saved inside the dialog's loop";
    const std::string settings = Read("kavel.ini");
    EXPECT_NE(settings.find("[window]"), std::string::npos) << settings;
    EXPECT_NE(settings.find("name1=work"), std::string::npos) << "the dialog was not cancelled";
    EXPECT_EQ(Read("kavel.dat"), test::kSamplePeople);
    EXPECT_FALSE(frame->isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Loops, ExitRequest,
    ::testing::Values(
        NestedLoopCase{"AboutBox", [](CMainFrame& frame) { frame.CommandAction(id::kAbout)->trigger(); }},
        NestedLoopCase{"DeleteQuestion",
                       [](CMainFrame& frame) { QTest::keyClick(frame.GetTreeView(), Qt::Key_Delete); }},
        NestedLoopCase{"TreeContextMenu",
                       [](CMainFrame& frame) {
                           CLeftView& tree = *frame.GetTreeView();
                           QTest::mouseClick(tree.viewport(), Qt::RightButton, {},
                                             tree.visualItemRect(tree.currentItem()).center());
                       }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kavel
