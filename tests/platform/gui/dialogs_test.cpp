#include "platform/gui/dialogs.h"

#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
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

// The real save dialog: each filter shows its label only, the filter picked
// with the keyboard comes back as the request spelled it, and a name typed
// without an extension gets the picked filter's.
TEST(Dialogs, QtSaveDialogTellsWhichFilterWasPicked)
{
    const test::TempFolder folder;
    QStringList shownFilters;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* filters = dialog != nullptr ? dialog->findChild<QComboBox*>("fileTypeCombo") : nullptr;
        auto* name = dialog != nullptr ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
        if (filters == nullptr || name == nullptr) {
            ADD_FAILURE() << "no save dialog with a filter list and a name is shown";
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
            return;
        }
        for (int i = 0; i < filters->count(); ++i)
            shownFilters << filters->itemText(i);
        filters->setFocus();
        QTest::keyClick(filters, Qt::Key_Down);
        QTest::keyClick(filters, Qt::Key_Down);
        name->setFocus();
        name->selectAll();
        QTest::keyClicks(name, "people");
        QTest::keyClick(name, Qt::Key_Return);
    });
    FileDialogRequest request;
    request.caption = "表示データを出力";
    request.folder = QString::fromStdString(folder.path());
    request.fileName = "*.htm";
    request.filter = "Webページ (*.htm *.html);;vCard 3.0（スマートフォン向け） (*.vcf);;vCard 4.0 (*.vcf)";
    request.defaultSuffix = "htm";
    const std::optional<SaveChoice> choice = QtDialogs().SaveFileName(nullptr, request);
    EXPECT_EQ(shownFilters, (QStringList{"Webページ", "vCard 3.0（スマートフォン向け）", "vCard 4.0"}));
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->filter, "vCard 4.0 (*.vcf)");
    EXPECT_EQ(choice->path, QString::fromStdString(folder.File("people.vcf")));
}

}  // namespace
}  // namespace kavel
