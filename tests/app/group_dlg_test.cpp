// The group dialog on the real window: groups added in a row and edited, as
// the user types them, with the bytes that reach [tree] of kavel.ini.

#include "window_fixture.h"

#include "views/group_dlg.h"
#include "window_rules/resource_ids.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace kavel {
namespace {

using test::Sjis;

class GroupDialog : public test::WindowTest {
protected:
    // The dialog as the frame opens it for the selected group, or to add.
    std::unique_ptr<CGroupDlg> OpenDialog(bool edit)
    {
        // Edit mode passes the tree's selected group, and add mode passes std::nullopt.
        auto dialog = std::make_unique<CGroupDlg>(doc, frame.get(),
                                                  edit ? tree().GetSelectedGroup() : std::nullopt);
        dialog->show();
        return dialog;
    }

    static QLineEdit* Edit(const QWidget& dialog, int control)
    {
        // Controls are found by an object name that is their control number as text.
        auto* edit = dialog.findChild<QLineEdit*>(QString::number(control));
        EXPECT_NE(edit, nullptr) << control;
        return edit;
    }

    static void Type(const QWidget& dialog, int control, const QString& text)
    {
        QLineEdit* edit = Edit(dialog, control);
        edit->setFocus();
        // Selecting all first makes typing replace the old text. For an empty text, Delete clears
        // the selection instead.
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        for (const QChar c : text) {
            // QTest names keys by their ASCII letter; other characters come
            // as the text of a key event, as an input method sends them.
            if (c.unicode() < 0x80)
                QTest::keyClick(edit, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }

    // Enter in the name box presses the default button.
    static void Confirm(const QWidget& dialog) { QTest::keyClick(Edit(dialog, CGroupDlg::kNameEdit), Qt::Key_Return); }

    // These are the labels of the root's direct children, in the tree's current order.
    std::vector<std::string> NodeLabels() const
    {
        std::vector<std::string> labels;
        for (int i = 0; i < tree().RootItem()->childCount(); ++i)
            labels.push_back(tree().RootItem()->child(i)->text(0).toStdString());
        return labels;
    }
};

TEST_F(GroupDialog, AddsGroupsInARowIntoTheFirstFreeEntries)
{
    Open();
    SelectGroup("work");
    const auto dialog = OpenDialog(false);
    EXPECT_EQ(dialog->windowTitle(), "グループの追加");
    EXPECT_EQ(dialog->findChild<QLabel*>(QString::number(CGroupDlg::kExplanation))->text(),
              "説明：追加するグループの情報を設定してください。");
    EXPECT_EQ(dialog->findChild<QPushButton*>(QString::number(CGroupDlg::kOkButton))->text(), "追加(&A)");

    Type(*dialog, CGroupDlg::kNameEdit, "友人");
    Type(*dialog, CGroupDlg::kUrlEdit, "http://friends.example.jp/");
    Type(*dialog, CGroupDlg::kMemoEdit, "古い友達");
    Confirm(*dialog);
    ASSERT_EQ(doc.Groups().size(), 4u);
    // The code is generated, so it is read back from the document rather than written into the
    // expectation.
    const std::string friends = doc.Groups().back().code;
    // An added group's keys come in the order name, url, memo, code. An edited group keeps its
    // code-first order, as the edit test shows.
    EXPECT_EQ(Read("kavel.ini"), std::string(test::kSampleSettings) + Sjis("name4=友人\r\n")
                                     + "url4=http://friends.example.jp/\r\n" + Sjis("memo4=古い友達\r\n")
                                     + "code4=" + friends + "\r\n");
    // After an add, the boxes are cleared and the dialog stays open for the next group.
    for (const int control : {CGroupDlg::kNameEdit, CGroupDlg::kUrlEdit, CGroupDlg::kMemoEdit})
        EXPECT_TRUE(Edit(*dialog, control)->text().isEmpty()) << control;
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(tree().IsRootSelected());

    Type(*dialog, CGroupDlg::kNameEdit, "alpha");
    Confirm(*dialog);
    ASSERT_EQ(doc.Groups().size(), 5u);
    const std::string alpha = doc.Groups().back().code;
    EXPECT_NE(alpha, friends);
    EXPECT_NE(Read("kavel.ini").find("name5=alpha\r\nurl5=\r\nmemo5=\r\ncode5=" + alpha + "\r\n"),
              std::string::npos);
    // "Family" sorts between "club" and "work", so letter case does not decide the order.
    EXPECT_EQ(NodeLabels(), (std::vector<std::string>{"alpha", "club", "Family", "work", "友人"}));
    EXPECT_TRUE(tree().IsRootSelected());
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(GroupDialog, ReusesTheEntryThatADeletionLeftEmpty)
{
    Open();
    // The new group fills the entry that this deletion emptied, so no name4 appears in the file.
    doc.DeleteGroup("gw");
    const auto dialog = OpenDialog(false);
    Type(*dialog, CGroupDlg::kNameEdit, "new");
    Confirm(*dialog);
    const GroupDirectory entries = GroupDirectory::Load();
    const GroupDirectory::Entry& entry = entries.At(3);
    EXPECT_EQ(entry.name, "new");
    EXPECT_EQ(entry.code, doc.Groups().back().code);
    EXPECT_EQ(Read("kavel.ini").find("name4"), std::string::npos);
}

TEST_F(GroupDialog, EditsTheSelectedGroupInPlace)
{
    Open();
    SelectGroup("club");
    const auto dialog = OpenDialog(true);
    EXPECT_EQ(dialog->windowTitle(), "グループの編集");
    EXPECT_EQ(dialog->findChild<QLabel*>(QString::number(CGroupDlg::kExplanation))->text(),
              "説明：編集するグループの情報を設定してください。");
    EXPECT_EQ(dialog->findChild<QPushButton*>(QString::number(CGroupDlg::kOkButton))->text(), "OK");
    EXPECT_EQ(Edit(*dialog, CGroupDlg::kNameEdit)->text(), "club");
    EXPECT_TRUE(Edit(*dialog, CGroupDlg::kUrlEdit)->text().isEmpty());
    EXPECT_TRUE(Edit(*dialog, CGroupDlg::kMemoEdit)->text().isEmpty());

    Type(*dialog, CGroupDlg::kNameEdit, "zeta");
    Confirm(*dialog);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    const std::string settings = Read("kavel.ini");
    // The edited entry keeps code3=gc and changes only its name in place.
    EXPECT_NE(settings.find("code3=gc\r\nname3=zeta\r\nurl3=\r\nmemo3=\r\n"), std::string::npos) << settings;
    // The node is renamed where it stands; the tree is sorted again only
    // when a group is added.
    EXPECT_EQ(NodeLabels(), (std::vector<std::string>{"zeta", "Family", "work"}));
    EXPECT_EQ(doc.FindGroup("gc")->name, "zeta");
}

TEST_F(GroupDialog, AnEditedUrlIsWhatADoubleClickOpens)
{
    Open();
    SelectGroup("Family");
    const auto dialog = OpenDialog(true);
    Type(*dialog, CGroupDlg::kUrlEdit, "http://family.example.jp/");
    Confirm(*dialog);
    QTreeWidgetItem* family = tree().currentItem();
    const QPoint center = tree().visualItemRect(family).center();
    QMouseEvent click(QEvent::MouseButtonDblClick, center, tree().viewport()->mapToGlobal(center), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // The double-click is sent as a raw event to the viewport, where the tree handles mouse input.
    QApplication::sendEvent(tree().viewport(), &click);
    EXPECT_EQ(shell.opened, std::vector<std::string>{"http://family.example.jp/"});
    SelectGroup("work");
    SelectGroup("Family");
    // Leaving the group and coming back refreshes the information pane, which then shows the
    // edited URL.
    EXPECT_NE(frame->GetInfoView()->Text().find("http://family.example.jp/"), std::string::npos);
}

TEST_F(GroupDialog, AnEmptyNameIsRefusedInBothModes)
{
    Open();
    SelectGroup("work");
    for (const bool edit : {false, true}) {
        SCOPED_TRACE(edit);
        const auto dialog = OpenDialog(edit);
        Type(*dialog, CGroupDlg::kNameEdit, "");
        Type(*dialog, CGroupDlg::kMemoEdit, "memo");
        dialogs.nextAnswers = {MessageAnswer::Ok};
        Confirm(*dialog);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, "グループ名が未入力です。");
        // The caption reads the same in edit mode as in add mode.
        EXPECT_EQ(dialogs.messages[0].caption, "グループの追加");
        EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Warning);
        dialogs.messages.clear();
        EXPECT_TRUE(dialog->isVisible());
        // The refused dialog stays open with the focus back on the name box, and nothing reaches
        // the file.
        EXPECT_EQ(dialog->focusWidget(), Edit(*dialog, CGroupDlg::kNameEdit));
        EXPECT_EQ(Read("kavel.ini"), test::kSampleSettings);
    }
}

TEST_F(GroupDialog, AGroupMissingFromTheSettingsIsNotWrittenElsewhere)
{
    Open();
    SelectGroup("club");
    const auto dialog = OpenDialog(true);
    // Another program removed the group's entry meanwhile.
    std::string settings = test::kSampleSettings;
    // Everything from group 3's entry to the end is cut, as if another program had removed it.
    settings.erase(settings.find("code3=gc"));
    Write("kavel.ini", settings);
    Type(*dialog, CGroupDlg::kNameEdit, "renamed");
    dialogs.nextAnswers = {MessageAnswer::Ok};
    Confirm(*dialog);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, "グループの編集");
    // The edit is refused with a message, and neither the file nor the document changes.
    EXPECT_EQ(Read("kavel.ini"), settings);
    EXPECT_EQ(doc.FindGroup("gc")->name, "club");
}

TEST_F(GroupDialog, BoxesTakeNoMoreBytesThanTheirEntries)
{
    Open();
    const auto dialog = OpenDialog(false);
    const struct {
        int control;
        int maxBytes;
    } limits[] = {{CGroupDlg::kNameEdit, 100}, {CGroupDlg::kUrlEdit, 256}, {CGroupDlg::kMemoEdit, 200}};
    for (const auto& limit : limits) {
        SCOPED_TRACE(limit.control);
        // A two-byte character that would pass the limit is refused whole.
        Type(*dialog, limit.control, QString(limit.maxBytes - 1, 'a') + "あ");
        EXPECT_EQ(Edit(*dialog, limit.control)->text(), QString(limit.maxBytes - 1, 'a'));
        QTest::keyClicks(Edit(*dialog, limit.control), "bc");
        EXPECT_EQ(Edit(*dialog, limit.control)->text().size(), limit.maxBytes);
    }
}

TEST_F(GroupDialog, CtrlGOpensTheDialogAndEditWaitsForAGroup)
{
    Open();
    ShowActive();
    EXPECT_TRUE(frame->CommandAction(id::kAddGroup)->isEnabled());
    EXPECT_FALSE(frame->CommandAction(id::kEditGroup)->isEnabled());
    bool shown = false;
    // The zero-delay timer fires inside the modal dialog's own event loop, so it can find the
    // dialog, add one group and close it with Escape.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CGroupDlg*>(QApplication::activeModalWidget());
        shown = dialog != nullptr;
        if (dialog == nullptr)
            return;
        Type(*dialog, CGroupDlg::kNameEdit, "key");
        Confirm(*dialog);
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    // keyClick returns only after the modal loop ends, so the checks below see the dialog already
    // closed.
    QTest::keyClick(frame.get(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_TRUE(shown);
    EXPECT_EQ(doc.Groups().size(), 4u);
    SelectGroup("work");
    // Edit is enabled only once a group is selected, and before that the root is selected.
    EXPECT_TRUE(frame->CommandAction(id::kEditGroup)->isEnabled());
}

}  // namespace
}  // namespace kavel
