/*
 * Drives the main window over a sample book through the WindowTest fixture. Open builds the book
 * from given settings and people texts, or the sample ones by default, and helpers such as
 * SelectGroup, ClickHeader, SelectRow and Column act on the tree and list and read back what they
 * show. The tests check the tree of groups, the list's columns and sorting, the status count, the
 * information pane texts, and that list and tree follow changes made straight on doc. BrokenData
 * covers damaged books: undecodable text round-trips, and an unreadable kavel.dat or kavel.ini
 * stops the load without being written over. Messages are recorded in dialogs, whose answers the
 * tests set through nextAnswers.
 */
#include "window_fixture.h"

#include "platform/file_error.h"
#include "window_rules/list_texts.h"
#include "window_rules/resource_ids.h"

#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>

#include <fstream>
#include <functional>
#include <unistd.h>

namespace kavel {
namespace {

using test::Sjis;

class Views : public test::WindowTest {};

TEST_F(Views, TreeShowsTheRootAndTheGroupsInLabelOrder)
{
    Open();
    QTreeWidgetItem* root = tree().RootItem();
    EXPECT_EQ(tree().topLevelItemCount(), 1);
    EXPECT_EQ(root->text(0), "全体");
    ASSERT_EQ(root->childCount(), 3);
    // The groups come club, Family, work, so letter case is ignored; a plain byte order would put
    // Family first.
    EXPECT_EQ(root->child(0)->text(0), "club");
    EXPECT_EQ(root->child(1)->text(0), "Family");
    EXPECT_EQ(root->child(2)->text(0), "work");
    EXPECT_TRUE(tree().IsRootSelected());
    EXPECT_EQ(doc.Groups().size(), 3u);
    // With the root selected the title is the bare program name; a group adds " - name".
    EXPECT_EQ(frame->windowTitle(), "カヴェル");
}

TEST_F(Views, DefaultColumnsForEverybodyAndForAGroup)
{
    Open();
    const std::vector<std::string> everybody = {Sjis("名前"), Sjis("グループ名"), Sjis("年齢"), Sjis("血液型"),
                                                Sjis("住所"), Sjis("電話"),       Sjis("メモ１"), Sjis("メモ２")};
    EXPECT_EQ(Headers(), everybody);
    EXPECT_EQ(model().rowCount(), 6);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Hanako", "Jiro", "Nobody", "Orphan", "Saburo", "Taro"}));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"Family", "work", "", "", "club", "work"}));

    SelectGroup("work");
    std::vector<std::string> group = everybody;
    // A group's view drops the group name column, the second one.
    group.erase(group.begin() + 1);
    EXPECT_EQ(Headers(), group);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Jiro", "Taro"}));
    EXPECT_EQ(frame->windowTitle(), "カヴェル - work");

    tree().setCurrentItem(tree().RootItem());
    EXPECT_EQ(Headers(), everybody);
}

TEST_F(Views, GroupColumnShowsNamesTooLongToBeKeptInPlace)
{
    // A name longer than a short-string buffer lives on the heap: a cell
    // that viewed a copy of it would show freed memory.
    const std::string name = "仕事仲間と取引先の皆さん";
    std::string settings = test::kSampleSettings;
    // Swaps the ten characters of name1=work for the long name, so both members of that group show
    // it.
    settings.replace(settings.find("name1=work"), 10, "name1=" + Sjis(name));
    Open(settings);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"Family", Sjis(name), "", "", "club", Sjis(name)}));
    // The model hands the view the Shift_JIS cell decoded back to Unicode.
    EXPECT_EQ(model().data(model().index(1, 1), Qt::DisplayRole).toString(), QString::fromStdString(name));
}

TEST_F(Views, HeaderClicksSortAndBreakTiesByThePreviousColumn)
{
    Open();
    frame->show();
    ClickHeader(0);  // the list starts ascending by its first column
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Taro", "Saburo", "Orphan", "Nobody", "Jiro", "Hanako"}));

    ClickHeader(3);  // blood type; ties by the column clicked before
    EXPECT_EQ(Column(3), (std::vector<std::string>{"A", "A", "A", "AB", "B", "O"}));
    // The A rows come Nobody, Orphan, Taro, ascending by name, even though the name sort just
    // before was descending.
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Nobody", "Orphan", "Taro", "Saburo", "Hanako", "Jiro"}));

    ClickHeader(3);  // descending; rows equal in both columns keep their order
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Jiro", "Hanako", "Saburo", "Nobody", "Orphan", "Taro"}));
}

// The rows a sort left in order of a column lose that order when a person
// changes or comes: the next sort breaks its ties by the texts as they are.
TEST_F(Views, TiesFollowTheDocumentsChangesSinceTheLastSort)
{
    // Each case changes the book after the window's first sort, then checks the leading rows of a
    // blood type sort.
    const struct {
        const char* what;
        std::function<void(CKavelDoc&)> change;
        std::vector<std::string> bloodA;  // names of the blood type A rows after the sort
    } cases[] = {
        {"renamed in place",
         [](CKavelDoc& book) {
             UserRecord renamed = *book.Person(book.People()[0]);  // Taro
             renamed.setText(UserText::Name, "Adam");
             book.UpdateUser(book.People()[0], renamed);
         },
         {"Adam", "Nobody", "Orphan"}},
        {"added at the end", [](CKavelDoc& book) { book.AddUserFromLine("p9,Aaron,gw,1,A", true); },
         {"Aaron", "Nobody", "Orphan", "Taro"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the last case's window before Open builds the next one.
        frame.reset();
        Open();
        frame->show();
        // The starting order is by name, so Taro stands last before the change.
        ASSERT_EQ(Column(0), (std::vector<std::string>{"Hanako", "Jiro", "Nobody", "Orphan", "Saburo", "Taro"}));
        c.change(doc);
        ClickHeader(3);  // blood type; ties by name, ascending
        std::vector<std::string> names = Column(0);
        // The A rows sort first, so only those leading rows are kept. With Taro renamed Adam they
        // read Adam, Nobody, Orphan, and Aaron, added with blood A, heads four.
        names.resize(c.bloodA.size());
        EXPECT_EQ(names, c.bloodA);
    }
}

TEST_F(Views, CountTextGoesToTheSecondStatusPane)
{
    Open();
    // The count is padded with five spaces and followed by 人; the first pane stays empty.
    EXPECT_EQ(frame->StatusPane(1)->text(), "     6人");
    EXPECT_EQ(frame->StatusPane(0)->text(), "");
    SelectGroup("club");
    EXPECT_EQ(frame->StatusPane(1)->text(), "     1人");
}

TEST_F(Views, EmptyAddressBookShowsZeroPeople)
{
    // Empty settings and people texts give no rows and no groups, and kavel.ini still gets its
    // [app] lines.
    Open("", "");
    EXPECT_EQ(model().rowCount(), 0);
    EXPECT_EQ(frame->StatusPane(1)->text(), "     0人");
    EXPECT_EQ(tree().RootItem()->childCount(), 0);
    EXPECT_TRUE(Read("kavel.ini").starts_with("[app]\r\nrun=1\r\n"));
}

TEST_F(Views, WidthIsSavedWhenAnotherGroupIsSelected)
{
    Open();
    list().horizontalHeader()->resizeSection(2, 173);  // 年齢
    SelectGroup("work");
    // The new width becomes the last field of the title7 line, and it is saved only once another
    // group is chosen.
    EXPECT_NE(Read("kavel.ini").find("title7=" + Sjis("年齢") + ",5,1,173\r\n"), std::string::npos);
}

TEST_F(Views, GroupTextsInTheInformationPane)
{
    Open();
    // The root describes only its name; groups add memo and URL lines, and Family, which has no
    // URL, shows no URL line.
    EXPECT_EQ(frame->GetInfoView()->Text(), Sjis("<< グループ情報 >>\r\n〔グループ名〕全体"));
    SelectGroup("work");
    EXPECT_EQ(frame->GetInfoView()->Text(),
              Sjis("<< グループ情報 >>\r\n〔グループ名〕work\r\n〔メモ〕office\r\n〔URL〕http://work.example.jp/"));
    SelectGroup("Family");
    EXPECT_EQ(frame->GetInfoView()->Text(), Sjis("<< グループ情報 >>\r\n〔グループ名〕Family\r\n〔メモ〕home"));
    // The pane keeps CR LF in Text but shows plain line feeds.
    EXPECT_EQ(frame->GetInfoView()->toPlainText(), "<< グループ情報 >>\n〔グループ名〕Family\n〔メモ〕home");
}

TEST_F(Views, SelectingReadsNoFile)
{
    std::filesystem::create_directories(Path("data/user"));
    // A memo file for p1 whose seven bytes end in a NUL, which the pane does not show.
    Write("data/p1.dat", std::string("a memo\0", 7));
    Open();
    // The book's files change behind the program's back; what the window
    // shows of the book comes from memory.
    const std::map<std::string, std::string> files = test::FilesBelow(folder.path());
    std::filesystem::remove(Path("data/p1.dat"));
    std::filesystem::remove(Path("kavel.dat"));
    std::string settings = Read("kavel.ini");
    // Renames the memo and the work group on disk only.
    settings.replace(settings.find("office"), 6, "moved");
    settings.replace(settings.find("=work"), 5, "=gone");
    Write("kavel.ini", settings);

    SelectGroup("work");
    EXPECT_EQ(frame->GetInfoView()->Text(),
              Sjis("<< グループ情報 >>\r\n〔グループ名〕work\r\n〔メモ〕office\r\n〔URL〕http://work.example.jp/"));
    int taro = 0;
    // Taro is found by his code p1, since the sort decides which row he is in.
    while (model().person(taro)->code() != "p1")
        ++taro;
    SelectRow(taro);
    EXPECT_TRUE(frame->GetInfoView()->Text().ends_with(Sjis("<< メモ情報 >>\r\na memo")))
        << frame->GetInfoView()->toPlainText().toStdString();
    // Puts back the removed and edited files as they were after Open.
    for (const auto& [name, bytes] : files)
        Write(name, bytes);
}

TEST_F(Views, PersonTextFollowsTheFirstSelectedRow)
{
    Open();
    SelectRow(2);  // Nobody: no group, sex 3
    EXPECT_EQ(frame->GetInfoView()->Text(),
              Sjis("<< ユーザ基本情報 >>\r\n〔名前〕Nobody\r\n〔グループ名〕全体\r\n〔性別〕不明\r\n"
                   "〔血液型〕A\r\n〔年齢〕50\r\n〔住所〕Sapporo\r\n〔電話〕011\r\n"));

    // A group text, then the same row again: the row is described again.
    SelectGroup("club");
    tree().setCurrentItem(tree().RootItem());
    SelectRow(2);
    EXPECT_TRUE(frame->GetInfoView()->Text().starts_with(Sjis("<< ユーザ基本情報 >>\r\n〔名前〕Nobody")));

    list().selectionModel()->clearSelection();
    EXPECT_EQ(frame->GetInfoView()->Text(), "");
}

TEST_F(Views, DeletingAGroupAsksFirst)
{
    Open();
    ShowActive();
    SelectGroup("work");
    tree().setFocus();
    dialogs.nextAnswers = {MessageAnswer::No};
    // The Delete key on the tree asks first; answering No keeps all three groups.
    QTest::keyClick(&tree(), Qt::Key_Delete);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "選択されているグループを削除します。よろしいですか？");
    EXPECT_EQ(dialogs.messages[0].caption, "グループの削除");
    EXPECT_EQ(dialogs.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Question);
    EXPECT_EQ(dialogs.messages[0].defaultButton, MessageAnswer::No);
    EXPECT_EQ(tree().RootItem()->childCount(), 3);

    dialogs.nextAnswers = {MessageAnswer::Yes};
    // The menu command asks again, and this time Yes deletes the group.
    frame->CommandAction(id::kDeleteGroup)->trigger();
    ASSERT_EQ(tree().RootItem()->childCount(), 2);
    EXPECT_EQ(doc.Groups().size(), 2u);
    // Slot 1 held work. The remaining groups move up, so slot 1 now holds Family and the freed
    // last slot is written blank.
    EXPECT_NE(Read("kavel.ini").find("code1=gf\r\nname1=Family\r\n"), std::string::npos);
    EXPECT_NE(Read("kavel.ini").find("code3=\r\nname3=\r\nurl3=\r\nmemo3=\r\n"), std::string::npos);
    // The people of the group stay, listed under the root only.
    tree().setCurrentItem(tree().RootItem());
    EXPECT_EQ(model().rowCount(), 6);
}

TEST_F(Views, RootHasNoDeleteAndItsMenuIsGreyed)
{
    Open();
    // With the root selected the delete key does nothing and asks nothing.
    frame->OnCommand(id::kDeleteKey);
    EXPECT_TRUE(dialogs.messages.empty());

    const auto menu = tree().CreateContextMenu();
    const QList<QAction*> actions = menu->actions();
    // Five actions: the fourth edits a group, and the fifth is greyed on the root but enabled on
    // club.
    ASSERT_EQ(actions.size(), 5);
    EXPECT_EQ(actions[3]->text(), "グループ編集(&E)...");
    EXPECT_FALSE(actions[3]->isEnabled());
    EXPECT_FALSE(actions[4]->isEnabled());
    SelectGroup("club");
    EXPECT_TRUE(tree().CreateContextMenu()->actions()[4]->isEnabled());
}

TEST_F(Views, DoubleClickOnAGroupOpensItsUrl)
{
    Open();
    SelectGroup("work");
    QTreeWidgetItem* work = tree().currentItem();
    const QPoint center = tree().visualItemRect(work).center();
    // A synthetic double-click at the item's centre, sent straight to the viewport.
    QMouseEvent press(QEvent::MouseButtonDblClick, center, tree().viewport()->mapToGlobal(center), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree().viewport(), &press);
    // shell records the URLs it was asked to open.
    EXPECT_EQ(shell.opened, std::vector<std::string>{"http://work.example.jp/"});
}

TEST_F(Views, DropTargetsAreNodesUnderThePoint)
{
    Open();
    frame->show();
    QTreeWidgetItem* club = tree().RootItem()->child(0);
    const QPoint onClub = tree().viewport()->mapToGlobal(tree().visualItemRect(club).center());
    // DropHighlightAt gives 1 over a node and 0 off every node. EndDropAt gives the group code
    // over a group, no value off a node, and an empty code on the root.
    EXPECT_EQ(tree().DropHighlightAt(onClub), 1);
    EXPECT_EQ(tree().EndDropAt(onClub), "gc");
    // Two pixels above the viewport's bottom edge, where the test expects no item.
    const QPoint below = tree().viewport()->mapToGlobal(QPoint(5, tree().viewport()->height() - 2));
    EXPECT_EQ(tree().DropHighlightAt(below), 0);
    EXPECT_EQ(tree().EndDropAt(below), std::nullopt);
    const QPoint onRoot = tree().viewport()->mapToGlobal(tree().visualItemRect(tree().RootItem()).center());
    EXPECT_EQ(tree().EndDropAt(onRoot), "");
    EXPECT_TRUE(tree().IsRootItem(tree().RootItem()));
    EXPECT_FALSE(tree().IsRootItem(club));
}

}  // namespace
}  // namespace kavel

namespace kavel {
namespace {

class BrokenData : public test::WindowTest {};

TEST_F(BrokenData, UndecodableBytesShowAsReplacementAndAreSavedUnchanged)
{
    // The name's bytes do not decode, the address field is 100000 bytes long, and the last line
    // has no CR LF.
    const std::string people = "\"p1\",\"\x85\x40\x83\",\"\",\"1\",\"\",\"\",\"\",\"\",\"" + std::string(100000, 'a') +
                               "\",\"\",\"\",\"\",\r\n\"p2\",\"ok\",\"\",\"0\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",";
    Open(test::kSampleSettings, people);
    ASSERT_EQ(model().rowCount(), 2);
    // p1 sorts after "ok", so it is row 1, and its name shows as two replacement characters.
    EXPECT_EQ(model().data(model().index(1, 0), Qt::DisplayRole).toString(), QString::fromUtf8("\uFFFD\uFFFD"));
    EXPECT_EQ(model().CellText(1, 4).size(), 100000u);
    EXPECT_TRUE(frame->RunExitSteps());
    // The exit save writes back the very bytes that were read.
    EXPECT_EQ(Read("kavel.dat"), people);
}

TEST_F(BrokenData, AnUnreadableBookEndsTheStartAndIsNeverSavedOver)
{
    struct Case {
        const char* what;
        const char* file;  // the one spoilt; the other must stay as it was
        std::function<void(const std::string& path)> spoil;
        bool needsNonRoot;
    };
    const auto folder = [](const std::string& path) { std::filesystem::create_directory(path); };
    const auto unreadable = [](const std::string& path) {
        std::ofstream(path) << "x";
        ::chmod(path.c_str(), 0);
    };
    const Case cases[] = {
        {"a folder named kavel.dat", "kavel.dat", folder, false},
        {"kavel.dat without read permission", "kavel.dat", unreadable, true},
        // Without its version the people would be read in the old format.
        {"a folder named kavel.ini", "kavel.ini", folder, false},
        {"kavel.ini without read permission", "kavel.ini", unreadable, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Root reads files whatever their permissions, so the permission cases are skipped there.
        if (c.needsNonRoot && ::geteuid() == 0)
            continue;
        const bool settingsSpoilt = std::string_view(c.file) == "kavel.ini";
        // Clears what the last case spoilt, including a folder.
        for (const char* name : {"kavel.dat", "kavel.ini"})
            std::filesystem::remove_all(Path(name));
        Write("kavel.ini", test::kSampleSettings);
        Write("kavel.dat", test::kSamplePeople);
        // Removes the file just written so the spoiler can put a folder or an unreadable file in
        // its place.
        std::filesystem::remove(Path(c.file));
        c.spoil(Path(c.file));
        dialogs.messages.clear();
        dialogs.nextAnswers = {MessageAnswer::Ok};
        CKavelDoc book;
        // The load fails with one error message that names the spoilt file.
        EXPECT_FALSE(LoadAddressBook(book));
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
        EXPECT_NE(dialogs.messages[0].text.indexOf(c.file), -1);
        if (settingsSpoilt) {
            EXPECT_EQ(Read("kavel.dat"), test::kSamplePeople);
        } else {
            // After the failed load SaveUsers refuses with FileError, so kavel.dat is not written
            // over, and the settings stay untouched.
            EXPECT_THROW(book.SaveUsers(), FileError);
            EXPECT_EQ(Read("kavel.ini"), test::kSampleSettings);
        }
        // Neither spoilt form is removed.
        EXPECT_TRUE(std::filesystem::exists(Path(c.file)));
        ::chmod(Path(c.file).c_str(), 0644);
    }
}

TEST_F(Views, ListFollowsTheDocumentsChanges)
{
    Open();
    SelectGroup("work");
    ASSERT_EQ(Column(0), (std::vector<std::string>{"Jiro", "Taro"}));
    // Taro and Jiro, taken by their places in the document.
    const PersonId taro = doc.People()[0];
    const PersonId jiro = doc.People()[2];

    // Moving Taro to gf takes him off the work view and drops the count to one; moving him back
    // returns him in name order.
    doc.MoveUsersToGroup({&taro, 1}, "gf");
    EXPECT_EQ(Column(0), std::vector<std::string>{"Jiro"});
    EXPECT_EQ(frame->StatusPane(1)->text(), "     1人");
    doc.MoveUsersToGroup({&taro, 1}, "gw");
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Jiro", "Taro"}));

    UserRecord renamed = *doc.Person(taro);
    renamed.setText(UserText::Name, "Taro II");
    // Row 1 is Taro, so the pane describes him and follows the rename.
    SelectRow(1);
    doc.UpdateUser(taro, renamed);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Jiro", "Taro II"}));
    EXPECT_EQ(DescribedName(), "Taro II");

    // The row goes before the person does; the other rows keep their selection.
    SelectRow(0);
    doc.DeleteUser(taro);
    EXPECT_EQ(Column(0), std::vector<std::string>{"Jiro"});
    EXPECT_EQ(list().SelectedPeople(), std::vector<PersonId>{jiro});

    // Only the newcomer in gw joins the work view; the person added to gf does not.
    doc.AddUserFromLine("p9,Newcomer,gw", true);
    doc.AddUserFromLine("p10,Elsewhere,gf", true);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Jiro", "Newcomer"}));
    EXPECT_EQ(frame->StatusPane(1)->text(), "     2人");
}

TEST_F(Views, TreeFollowsTheDocumentsGroups)
{
    Open();
    SelectGroup("work");
    // A group added while work is selected sorts first, and the selection returns to the root.
    doc.AddGroup(GroupRecord{"alpha", "ga", "", ""});
    QTreeWidgetItem* root = tree().RootItem();
    ASSERT_EQ(root->childCount(), 4);
    EXPECT_EQ(root->child(0)->text(0), "alpha");
    EXPECT_TRUE(tree().IsRootSelected());

    const std::string longName(120, 'z');
    // A long name is set as the tooltip too.
    doc.UpdateGroup("gc", GroupRecord{longName, "gc", "", ""});
    EXPECT_EQ(root->child(1)->text(0), QString::fromStdString(longName));  // renamed in place, not sorted
    EXPECT_EQ(root->child(1)->toolTip(0), QString::fromStdString(longName));

    SelectGroup("Family");
    // Deleting the selected group moves both the current item and the document's selection off it.
    doc.DeleteGroup("gf");
    ASSERT_EQ(root->childCount(), 3);
    EXPECT_NE(tree().currentItem()->text(0), "Family");
    EXPECT_NE(doc.SelectedGroupCode(), std::optional<std::string>("gf"));
}

TEST_F(Views, InformationPaneDescribesTheSelectedPersonAfterASort)
{
    Open();
    frame->show();
    ClickRow(0);
    EXPECT_EQ(DescribedName(), "Hanako");
    ClickHeader(0);  // descending: Hanako moves to the end, selected
    // GetSelectedPosition counts from one, hence the minus one.
    EXPECT_EQ(model().person(list().GetSelectedPosition() - 1)->name(), "Hanako");
    EXPECT_EQ(DescribedName(), "Hanako");
    ClickRow(0);  // Taro now stands where Hanako stood
    EXPECT_EQ(DescribedName(), "Taro");
}

TEST_F(Views, TheFirstKeyInTheListReachesTheFirstPerson)
{
    // Down and Space alike, pressed first after tabbing into the list, select the first row
    // (position 1), not the second.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        Open();
        ShowActive();
        tree().setFocus();
        QTest::keyClick(&tree(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), &list());
        QTest::keyClick(&list(), key);
        EXPECT_EQ(list().GetSelectedPosition(), 1);
        EXPECT_EQ(DescribedName(), "Hanako");
        QTest::keyClick(&list(), Qt::Key_Down);
        EXPECT_EQ(list().GetSelectedPosition(), 2);
        // Closes the window so the next key starts over.
        frame.reset();
    }
}

TEST_F(Views, KeysStepFromPersonToPersonAndScrollTheColumns)
{
    std::string people;
    for (int i = 0; i < 40; ++i)
        people += "\"p" + std::to_string(100 + i) + "\",\"P" + std::to_string(100 + i)
                + "\",\"\",\"0\",\"A\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\r\n";
    Open(test::kSampleSettings, people);
    // A narrow window, so the columns overflow and can scroll.
    frame->resize(500, 500);
    ShowActive();
    list().setFocus();
    const auto current = [this] { return list().currentIndex().row(); };
    const auto scrolled = [this] { return list().horizontalScrollBar()->value(); };

    ClickRow(3);
    // Right and Left scroll the columns and leave the current row at 3, which is position 4.
    QTest::keyClick(&list(), Qt::Key_Right);
    QTest::keyClick(&list(), Qt::Key_Right);
    EXPECT_EQ(current(), 3);
    EXPECT_GT(scrolled(), 0);
    QTest::keyClick(&list(), Qt::Key_Left);
    QTest::keyClick(&list(), Qt::Key_Left);
    EXPECT_EQ(scrolled(), 0);
    EXPECT_EQ(list().GetSelectedPosition(), 4);

    QTest::keyClick(&list(), Qt::Key_End);
    EXPECT_EQ(current(), 39);
    EXPECT_EQ(list().SelectedPeople(), (std::vector<PersonId>{model().personId(39)}));
    // Shift+Home from the last row selects all 40.
    QTest::keyClick(&list(), Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(current(), 0);
    EXPECT_EQ(list().SelectedCount(), 40);
    QTest::keyClick(&list(), Qt::Key_PageDown);
    // Page Down moves more than one row.
    EXPECT_GT(current(), 1);
    QTest::keyClick(&list(), Qt::Key_PageUp);
    EXPECT_EQ(current(), 0);
    EXPECT_EQ(list().GetSelectedPosition(), 1);

    // Tab leaves the list.
    QTest::keyClick(&list(), Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), &list());
}

TEST_F(Views, TheListFillsAndSortsOnceAtStart)
{
    Write("kavel.ini", test::kSampleSettings);
    Write("kavel.dat", test::kSamplePeople);
    ASSERT_TRUE(LoadAddressBook(doc));
    // The frame is built by hand so the spies watch the model before InitialUpdate fills it.
    frame = std::make_unique<CMainFrame>(doc);
    const QSignalSpy fills(&model(), &QAbstractItemModel::modelReset);
    const QSignalSpy sorts(&model(), &QAbstractItemModel::layoutChanged);
    frame->InitialUpdate();
    // The sort comes within the fill, before the list lays out any row.
    EXPECT_EQ(fills.count(), 1);
    // No layoutChanged signal is sent, so the sort happened inside the single reset.
    EXPECT_EQ(sorts.count(), 0);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Hanako", "Jiro", "Nobody", "Orphan", "Saburo", "Taro"}));

    // A group chosen from then on refills the list.
    SelectGroup("work");
    EXPECT_EQ(fills.count(), 2);
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Jiro", "Taro"}));
}

}  // namespace
}  // namespace kavel
