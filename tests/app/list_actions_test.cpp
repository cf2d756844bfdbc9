// What the user does with the people of the list: delete them, open their
// mail, home page and shortcuts from the context menu, drag them onto a group.

#include "window_fixture.h"

#include "support/file_replacements.h"
#include "views/people_drag.h"
#include "window_rules/resource_ids.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QTimer>

#include <filesystem>

namespace kavel {
namespace {

using test::Sjis;

// Fixture for the list's commands. The list and status helpers below read the window that Open
// built.
class ListActions : public test::WindowTest {
protected:
    // The folder of the shortcut files is created before each test, so that tests can write
    // userfile.dat into it before Open.
    void SetUp() override { std::filesystem::create_directories(Path("data/user")); }

    // Selects the rows of the people with these names, in the list of
    // everybody.
    void SelectNamed(std::initializer_list<const char*> names)
    {
        // The earlier selection is cleared first. Every row whose first column equals one of the
        // names is then added as a whole row, names that are not listed are ignored, and duplicate
        // rows are all selected.
        list().selectionModel()->clearSelection();
        for (int row = 0; row < model().rowCount(); ++row)
            for (const char* name : names)
                if (model().CellText(row, 0) == name)
                    list().selectionModel()->select(model().index(row, 0),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    std::vector<std::string> ListedNames() const
    {
        // Sorted, so that the checks do not depend on the order of the list.
        std::vector<std::string> names = Column(0);
        std::sort(names.begin(), names.end());
        return names;
    }

    // Status pane 1 holds the number of people shown, padded on the left, as in "     3人".
    std::string Count() const { return frame->StatusPane(1)->text().toStdString(); }
};

TEST_F(ListActions, DeletingAsksWithNoAsTheDefaultAndSavesOnce)
{
    Write("data/user/userfile.dat", "[p1]\r\nname0=A\r\npath0=/a\r\n");
    Write("data/p1.dat", "memo");
    Open();
    ShowActive();
    SelectNamed({"Taro", "Jiro", "Orphan"});
    list().setFocus();
    // Counts each time kavel.dat is replaced, so the test can tell how many saves a command made.
    test::FileReplacements saves(folder.path(), "kavel.dat");

    dialogs.nextAnswers = {MessageAnswer::No};
    // The Delete key asks first. No, the default answer, leaves all six rows and makes no save.
    QTest::keyClick(&list(), Qt::Key_Delete);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "選択されているユーザーを削除します。よろしいですか？");
    EXPECT_EQ(dialogs.messages[0].caption, "ユーザの削除");
    EXPECT_EQ(dialogs.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Question);
    EXPECT_EQ(dialogs.messages[0].defaultButton, MessageAnswer::No);
    EXPECT_EQ(model().rowCount(), 6);
    EXPECT_EQ(saves.Count(), 0);
    EXPECT_EQ(Read("kavel.dat"), test::kSamplePeople);

    dialogs.nextAnswers = {MessageAnswer::Yes};
    // The command with Yes removes the three selected people and saves kavel.dat exactly once.
    frame->CommandAction(id::kDeleteUser)->trigger();
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Hanako", "Nobody", "Saburo"}));
    EXPECT_EQ(Count(), "     3人");
    EXPECT_EQ(saves.Count(), 1);
    EXPECT_EQ(Read("kavel.dat"),
              "\"p2\",\"Hanako\",\"gf\",\"2\",\"B\",\"\",\"\",\"28\",\"Osaka\",\"06\",\"\",\"\",\r\n"
              "\"p4\",\"Saburo\",\"gc\",\"1\",\"AB\",\"\",\"\",\"19\",\"Kyoto\",\"075\",\"\",\"\",\r\n"
              "\"p5\",\"Nobody\",\"\",\"3\",\"A\",\"\",\"\",\"50\",\"Sapporo\",\"011\",\"\",\"\",");
    // Deleting p1 leaves its shortcut and memo files where they were.
    EXPECT_EQ(Read("data/user/userfile.dat"), "[p1]\r\nname0=A\r\npath0=/a\r\n");
    EXPECT_EQ(Read("data/p1.dat"), "memo");
    // Once the selected people are gone the selection is empty, so the command is greyed.
    EXPECT_FALSE(frame->CommandAction(id::kDeleteUser)->isEnabled());
}

// The texts of a menu's items, "-" for a separator, and the greyed ones.
std::vector<std::string> MenuTexts(const QMenu& menu)
{
    // A separator becomes "-", and a disabled item gets " [grey]" appended, so that one list of
    // texts can check both order and state.
    std::vector<std::string> texts;
    for (const QAction* action : menu.actions())
        texts.push_back(action->isSeparator() ? "-"
                                              : action->text().toStdString() + (action->isEnabled() ? "" : " [grey]"));
    return texts;
}

TEST_F(ListActions, ShortcutMenuShowsTheNamesUpToTheFirstEmptyOne)
{
    // name1 is empty, so the menu lists only A, even though name2 is filled in.
    Write("data/user/userfile.dat",
          "[p1]\r\nname0=A\r\npath0=http://a.example.jp/\r\nname1=\r\npath1=/b\r\nname2=C\r\npath2=/c\r\n");
    Open();
    ShowActive();
    SelectNamed({"Taro"});
    const std::unique_ptr<QMenu> menu = list().CreateContextMenu();
    EXPECT_EQ(MenuTexts(*menu),
              (std::vector<std::string>{"検索(&F)...", "-", "メール送信(&M)...", "URLを開く(&W)...", "-",
                                        "A(&Z)...", "-", "ユーザの追加(&U)...", "ユーザの編集(&E)...",
                                        "ユーザの削除(&D)"}));

    // A right-click brings the menu up; its access key runs the shortcut.
    bool shown = false;
    // The one-shot timer fires inside the popup menu's own event loop. It records that the menu
    // came up and presses Z, the access key of A.
    QTimer::singleShot(0, [&] {
        QWidget* popup = QApplication::activePopupWidget();
        shown = popup != nullptr;
        if (popup != nullptr)
            QTest::keyClick(popup, Qt::Key_Z);
    });
    const QPoint point = list().visualRect(model().index(0, 0)).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, point, list().viewport()->mapToGlobal(point));
    QApplication::sendEvent(list().viewport(), &click);
    EXPECT_TRUE(shown);
    // Running A hands its path to the shell stub.
    EXPECT_EQ(shell.opened, std::vector<std::string>{"http://a.example.jp/"});
}

TEST_F(ListActions, WithoutASelectionTheMenuHasNoShortcutsAndGreysPersonItems)
{
    Write("data/user/userfile.dat", "[p1]\r\nname0=A\r\npath0=/a\r\n");
    Open();
    // Nothing is selected, so there is no shortcut section, and the items that need a person are
    // greyed.
    const std::unique_ptr<QMenu> menu = list().CreateContextMenu();
    EXPECT_EQ(MenuTexts(*menu),
              (std::vector<std::string>{"検索(&F)...", "-", "メール送信(&M)... [grey]", "URLを開く(&W)... [grey]",
                                        "-", "ユーザの追加(&U)...", "ユーザの編集(&E)... [grey]",
                                        "ユーザの削除(&D) [grey]"}));
}

TEST_F(ListActions, AKeyboardRequestShowsNoMenu)
{
    Open();
    ShowActive();
    SelectNamed({"Taro"});
    bool shown = false;
    // If any of the requests below opens a menu, this one-shot timer closes it from inside the
    // menu's loop and records that it was shown.
    QTimer::singleShot(0, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            shown = true;
            popup->close();
        }
    });
    // A keyboard context request, the Menu key and Shift+F10 are each tried.
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(0, 0), list().viewport()->mapToGlobal(QPoint(0, 0)));
    QApplication::sendEvent(list().viewport(), &request);
    QTest::keyClick(&list(), Qt::Key_Menu);
    QTest::keyClick(&list(), Qt::Key_F10, Qt::ShiftModifier);
    // Runs the timer even when no menu opened, so the check below is never skipped.
    QApplication::processEvents();
    EXPECT_FALSE(shown);
}

TEST_F(ListActions, MailNeedsAnAddressOfMoreThanFiveBytesWithAnAt)
{
    const struct {
        const char* mail;
        bool enabled;
    } cases[] = {{"a@b.j", false}, {"a@b.jp", true}, {"nobody.example.jp", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mail);
        // The window is rebuilt for each case, so the state of the commands comes only from that
        // case's person.
        frame.reset();
        Open(test::kSampleSettings,
             std::string("\"p1\",\"Taro\",\"gw\",\"1\",\"A\",\"") + c.mail + "\",\"\",\"35\",\"\",\"\",\"\",\"\",");
        SelectNamed({"Taro"});
        EXPECT_EQ(frame->CommandAction(id::kSendMail)->isEnabled(), c.enabled);
        const std::unique_ptr<QMenu> menu = list().CreateContextMenu();
        // Index 2 is the mail item, after the find item and a separator.
        EXPECT_EQ(menu->actions()[2]->isEnabled(), c.enabled);
        shell.opened.clear();
        // The key command opens the mailer only when the address passes the same check.
        frame->OnCommand(id::kSendMailKey);
        EXPECT_EQ(shell.opened.size(), c.enabled ? 1u : 0u);
    }
}

// Names, addresses and home pages brought in from other programs' files: the
// mail key hands the mailer one recipient and the URL key opens only a web
// address.
TEST_F(ListActions, MailAndUrlKeysOpenOnlyWhatTheFieldsMean)
{
    struct Case {
        std::string name, mail, url;
        std::vector<std::string> mailed, browsed;
    };
    const Case cases[] = {
        {"Taro", "taro@example.jp", "https://taro.example.jp/",
         {"mailto:%22Taro%22%3Ctaro@example.jp%3E"}, {"https://taro.example.jp/"}},
        {"x<evil@a.jp>;y<b@c.jp?cc=d@e.jp>", "t@example.jp", "javascript:alert(1)//http://a.jp/",
         {"mailto:%22x%3Cevil@a.jp%3E%3By%3Cb@c.jp%3Fcc%3Dd@e.jp%3E%22%3Ct@example.jp%3E"}, {}},
        {"Eve", "a@b.jp?attach=/etc/passwd", "file:///etc/passwd#http://a.jp/",
         {"mailto:%22Eve%22%3Ca@b.jp%3Fattach%3D%2Fetc%2Fpasswd%3E"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame.reset();
        Open(test::kSampleSettings,
             "\"p1\",\"" + c.name + "\",\"gw\",\"1\",\"A\",\"" + c.mail + "\",\"" + c.url + "\",\"35\",\"\",\"\",\"\",\"\",");
        ShowActive();
        SelectNamed({c.name.c_str()});
        list().setFocus();
        shell.opened.clear();
        // Ctrl+M runs the mail command on the selected person, and Alt+W runs the URL command.
        QTest::keyClick(&list(), Qt::Key_M, Qt::ControlModifier);
        EXPECT_EQ(shell.opened, c.mailed);
        shell.opened.clear();
        QTest::keyClick(&list(), Qt::Key_W, Qt::AltModifier);
        EXPECT_EQ(shell.opened, c.browsed);
        // A command that would do nothing is grey.
        EXPECT_EQ(frame->CommandAction(id::kOpenUrl)->isEnabled(), !c.browsed.empty());
    }
}

TEST_F(ListActions, OpeningAnEmptyUrlAsksForOne)
{
    std::string settings = test::kSampleSettings;
    // With click=2, a double-click on a row runs the URL command, as this test goes on to show.
    settings.replace(settings.find("click=0"), 7, "click=2");
    Open(settings);
    SelectNamed({"Hanako"});
    dialogs.nextAnswers = {MessageAnswer::Ok};
    int row = 0;
    while (model().CellText(row, 0) != "Hanako")
        ++row;
    const QPoint point = list().visualRect(model().index(row, 0)).center();
    QMouseEvent click(QEvent::MouseButtonDblClick, point, list().viewport()->mapToGlobal(point), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list().viewport(), &click);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "URLを入力してください。");
    EXPECT_EQ(dialogs.messages[0].caption, "確認");
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
    // Hanako has no URL, so she gets the error message and nothing is opened.
    EXPECT_TRUE(shell.opened.empty());

    SelectNamed({"Taro"});
    frame->OnCommand(id::kOpenUrlKey);
    EXPECT_EQ(shell.opened, std::vector<std::string>{"http://taro.example.jp/"});
}

// Fixture that sends a drag to the group tree as single events, because the offscreen platform
// runs no real drag.
class Dragging : public ListActions {
protected:
    // What Qt's drag and drop delivers to the tree while people are dragged
    // to `item` (none: beside the nodes) and dropped there; true when the
    // tree accepted the drop.
    bool DragTo(QTreeWidgetItem* item, bool drop = true)
    {
        QMimeData data;
        // The payload is empty; only the format marks the drag as people. As the tests show, the
        // people that move are the list's selection.
        data.setData(kPeopleDragFormat, QByteArray());
        QWidget* viewport = tree().viewport();
        // With no item, the point is 2 px above the bottom of the viewport and centred across it.
        // Below the nodes, this assumes they do not fill the viewport.
        const QPoint point = item == nullptr ? QPoint(viewport->width() / 2, viewport->height() - 2)
                                             : tree().visualItemRect(item).center();
        QDragEnterEvent enter(point, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(point, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        // Whether the tree accepted the move is kept for the highlight checks.
        highlighted = move.isAccepted();
        // Without the drop, the tree is left in its hover state so the test can check the node's
        // highlight.
        if (!drop)
            return false;
        QDropEvent dropped(QPointF(point), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &dropped);
        return dropped.isAccepted();
    }

    QTreeWidgetItem* Node(const char* label) const
    {
        // Only the root's direct children are searched, by their label. The result is nullptr when
        // no child has it.
        for (int i = 0; i < tree().RootItem()->childCount(); ++i)
            if (tree().RootItem()->child(i)->text(0) == label)
                return tree().RootItem()->child(i);
        return nullptr;
    }

    std::vector<std::string> GroupCodes() const
    {
        std::vector<std::string> codes;
        // Group codes in file order, from the document rather than the list.
        for (const PersonId id : doc.People())
            codes.push_back(std::string(doc.Person(id)->groupCode()));
        return codes;
    }

    bool highlighted = false;
};

TEST_F(Dragging, DroppingOnAGroupOrTheRootMovesEverySelectedPersonWithOneSave)
{
    Open();
    frame->resize(800, 600);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    SelectGroup("work");
    SelectNamed({"Taro", "Jiro"});
    test::FileReplacements saves(folder.path(), "kavel.dat");

    // Beside the nodes nothing is highlighted and a drop changes nothing.
    EXPECT_FALSE(DragTo(nullptr));
    EXPECT_FALSE(highlighted);
    EXPECT_EQ(saves.Count(), 0);

    tree().setCurrentItem(tree().RootItem());
    SelectNamed({"Taro", "Hanako", "Nobody"});
    DragTo(Node("club"), false);
    EXPECT_TRUE(highlighted);
    // While hovered, the node is painted with the palette's highlight brush, and the brush is
    // cleared once the drop is done.
    EXPECT_EQ(Node("club")->background(0), tree().palette().brush(QPalette::Highlight));
    EXPECT_TRUE(DragTo(Node("club")));
    EXPECT_EQ(Node("club")->background(0), QBrush());
    // Taro, Hanako and Nobody (p1, p2 and p5) now carry the club code. Jiro keeps work, and the
    // person with the code gone is untouched.
    EXPECT_EQ(GroupCodes(), (std::vector<std::string>{"gc", "gc", "gw", "gc", "gc", "gone"}));
    EXPECT_EQ(saves.Count(), 1);
    EXPECT_NE(Read("kavel.dat").find("\"p2\",\"Hanako\",\"gc\","), std::string::npos);
    // The root stays selected after the drop, so all six people are still listed.
    EXPECT_EQ(model().rowCount(), 6);
    EXPECT_TRUE(tree().IsRootSelected());

    SelectGroup("club");
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Hanako", "Nobody", "Saburo", "Taro"}));
    SelectNamed({"Hanako", "Nobody", "Taro"});
    // Dropping on the root clears the group code of the three, which leaves only Saburo in club.
    EXPECT_TRUE(DragTo(tree().RootItem()));
    EXPECT_EQ(GroupCodes(), (std::vector<std::string>{"", "", "gw", "gc", "", "gone"}));
    EXPECT_EQ(saves.Count(), 1);
    EXPECT_EQ(ListedNames(), std::vector<std::string>{"Saburo"});
    // The count in the status bar follows the shrunken list.
    EXPECT_EQ(frame->StatusPane(1)->text(), "     1人");
}

// A real mouse drag starts only from rows that say they can be dragged; the
// offscreen platform runs no drag, so this is what guards the mouse path.
TEST_F(Dragging, EveryRowCanBeDragged)
{
    Open();
    for (int row = 0; row < model().rowCount(); ++row)
        EXPECT_TRUE(model().flags(model().index(row, 0)) & Qt::ItemIsDragEnabled) << row;
}

TEST_F(Dragging, TheDragImageIsTheRowOrTheFigureForSeveral)
{
    Open();
    frame->resize(800, 600);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    SelectNamed({"Taro"});
    const QPixmap row = list().DragPixmap();
    // For one person the image is that person's row: a row's height and more than 20 px wide.
    EXPECT_EQ(row.height(), list().visualRect(model().index(0, 0)).height());
    EXPECT_GT(row.width(), 20);
    SelectNamed({"Taro", "Jiro", "Hanako"});
    // For several people the image is a fixed 20 × 20 figure.
    EXPECT_EQ(list().DragPixmap().size(), QSize(20, 20));
}

}  // namespace
}  // namespace kavel
