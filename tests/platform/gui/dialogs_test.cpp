#include "platform/gui/dialogs.h"

#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace kavel {
namespace {

TEST(Dialogs, ScriptedAnswersAreGivenAndRequestsRecorded)
{
    test::ScriptedDialogs dialogs;
    dialogs.nextAnswers = {MessageAnswer::No};
    EXPECT_EQ(ShowMessage(nullptr, "text", "caption", MessageButtons::YesNo, MessageIcon::Question,
                          MessageAnswer::No),
              MessageAnswer::No);

    // A box nobody scripted fails the test but still gets its default answer.
    MessageAnswer unscripted = MessageAnswer::Yes;
    EXPECT_NONFATAL_FAILURE(unscripted = ShowMessage(nullptr, "second", "c", MessageButtons::YesNo,
                                                     MessageIcon::Question, MessageAnswer::No),
                            "a message box the test did not expect: c: second");
    EXPECT_EQ(unscripted, MessageAnswer::No);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].text, "text");
    EXPECT_EQ(dialogs.messages[0].caption, "caption");
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Question);
    EXPECT_EQ(dialogs.messages[0].defaultButton, MessageAnswer::No);

    // An answer nobody asked for fails the test when the script ends.
    EXPECT_NONFATAL_FAILURE(
        {
            test::ScriptedDialogs unused;
            unused.nextAnswers = {MessageAnswer::Ok};
        },
        "1 scripted message box answers left unused");
}

// The real box: caption, text, buttons, icon and default button reach Qt,
// and the pressed button comes back as the answer.
TEST(Dialogs, QtMessageBoxShowsTheRequest)
{
    QtDialogs dialogs;
    QString seenCaption;
    QString seenText;
    bool noIsDefault = false;
    int buttonCount = 0;
    QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            // Close whatever is open, so that the test fails instead of hanging.
            ADD_FAILURE() << "no message box is shown";
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
            return;
        }
        seenCaption = box->windowTitle();
        seenText = box->text();
        seenIcon = box->icon();
        buttonCount = static_cast<int>(box->buttons().size());
        noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
        box->button(QMessageBox::No)->click();
    });
    const MessageAnswer answer = dialogs.Message(
        nullptr, {"削除します。", "グループの削除", MessageButtons::YesNo, MessageIcon::Question, MessageAnswer::No});
    EXPECT_EQ(answer, MessageAnswer::No);
    EXPECT_EQ(seenCaption, "グループの削除");
    EXPECT_EQ(seenText, "削除します。");
    EXPECT_EQ(seenIcon, QMessageBox::Question);
    EXPECT_EQ(buttonCount, 2);
    EXPECT_TRUE(noIsDefault);
}

}  // namespace
}  // namespace kavel
