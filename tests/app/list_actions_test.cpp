// What the user does with the people of the list: delete them, open their
// mail, home page and shortcuts from the context menu, drag them onto a group.

#include "window_fixture.h"

#include "support/file_replacements.h"
#include "window_rules/resource_ids.h"

#include <QTimer>

#include <filesystem>

namespace kavel {
namespace {

using test::Sjis;

class ListActions : public test::WindowTest {
protected:
    void SetUp() override { std::filesystem::create_directories(Path("data/user")); }

    // Selects the rows of the people with these names, in the list of
    // everybody.
    void SelectNamed(std::initializer_list<const char*> names)
    {
        list().selectionModel()->clearSelection();
        for (int row = 0; row < model().rowCount(); ++row)
            for (const char* name : names)
                if (model().CellText(row, 0) == name)
                    list().selectionModel()->select(model().index(row, 0),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    std::vector<std::string> ListedNames() const
    {
        std::vector<std::string> names = Column(0);
        std::sort(names.begin(), names.end());
        return names;
    }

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
    test::FileReplacements saves(folder.path(), "kavel.dat");

    dialogs.nextAnswers = {MessageAnswer::No};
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
    frame->CommandAction(id::kDeleteUser)->trigger();
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Hanako", "Nobody", "Saburo"}));
    EXPECT_EQ(Count(), "     3人");
    EXPECT_EQ(saves.Count(), 1);
    EXPECT_EQ(Read("kavel.dat"),
              "\"p2\",\"Hanako\",\"gf\",\"2\",\"B\",\"\",\"\",\"28\",\"Osaka\",\"06\",\"\",\"\",\r\n"
              "\"p4\",\"Saburo\",\"gc\",\"1\",\"AB\",\"\",\"\",\"19\",\"Kyoto\",\"075\",\"\",\"\",\r\n"
              "\"p5\",\"Nobody\",\"\",\"3\",\"A\",\"\",\"\",\"50\",\"Sapporo\",\"011\",\"\",\"\",");
    EXPECT_EQ(Read("data/user/userfile.dat"), "[p1]\r\nname0=A\r\npath0=/a\r\n");
    EXPECT_EQ(Read("data/p1.dat"), "memo");
    EXPECT_FALSE(frame->CommandAction(id::kDeleteUser)->isEnabled());
}

}  // namespace
}  // namespace kavel
