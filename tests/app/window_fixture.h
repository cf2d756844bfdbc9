#pragma once

// The real main window over a temporary program folder, with message boxes
// answered by the test and the desktop's opens recorded.

#include "app/kavel_app.h"
#include "app/main_frame.h"
#include "app/tray_icon.h"
#include "document/kavel_doc.h"
#include "document_fixture.h"
#include "support/control_lookup.h"
#include "support/recording_shell.h"
#include "support/scripted_dialogs.h"
#include "views/left_view.h"
#include "views/low_view.h"
#include "views/right_view.h"
#include "views/user_list_model.h"

#include <QApplication>
#include <QTimer>
#include <QCloseEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QLabel>
#include <QTest>

#include <filesystem>
#include <memory>
#include <sys/stat.h>

namespace kavel::test {

// Three groups and six people: four in groups, one in no group, one whose
// group no longer exists.
inline const char* kSampleSettings =
    "[app]\r\nrun=1\r\nverion=21\r\n"
    "[list]\r\n"
    "title1=\x96\xBC\x91\x4F,0,1,100\r\n"                               // 名前
    "title2=\x83\x4F\x83\x8B\x81\x5B\x83\x76\x96\xBC,1,1,100\r\n"       // グループ名
    "title3=URL,4,0,100\r\n"
    "title4=\x83\x81\x81\x5B\x83\x8B\x83\x41\x83\x68\x83\x8C\x83\x58,3,0,100\r\n"
    "title5=\x90\xAB\x95\xCA,2,0,100\r\n"
    "title6=\x8C\x8C\x89\x74\x8C\x5E,6,1,100\r\n"
    "title7=\x94\x4E\x97\xEE,5,1,100\r\n"
    "title8=\x8F\x5A\x8F\x8A,7,1,100\r\n"
    "title9=\x93\x64\x98\x62,8,1,100\r\n"
    "title10=\x83\x81\x83\x82\x82\x50,9,1,100\r\n"
    "title11=\x83\x81\x83\x82\x82\x51,10,1,100\r\n"
    "click=0\r\n"
    "[tree]\r\n"
    "code1=gw\r\nname1=work\r\nurl1=http://work.example.jp/\r\nmemo1=office\r\n"
    "code2=gf\r\nname2=Family\r\nurl2=\r\nmemo2=home\r\n"
    "code3=gc\r\nname3=club\r\nurl3=\r\nmemo3=\r\n";

inline const char* kSamplePeople =
    "\"p1\",\"Taro\",\"gw\",\"1\",\"A\",\"taro@example.jp\",\"http://taro.example.jp/\",\"35\",\"Tokyo\",\"03\",\"m\",\"\",\r\n"
    "\"p2\",\"Hanako\",\"gf\",\"2\",\"B\",\"\",\"\",\"28\",\"Osaka\",\"06\",\"\",\"\",\r\n"
    "\"p3\",\"Jiro\",\"gw\",\"0\",\"O\",\"\",\"\",\"41\",\"Nagoya\",\"052\",\"\",\"\",\r\n"
    "\"p4\",\"Saburo\",\"gc\",\"1\",\"AB\",\"\",\"\",\"19\",\"Kyoto\",\"075\",\"\",\"\",\r\n"
    "\"p5\",\"Nobody\",\"\",\"3\",\"A\",\"\",\"\",\"50\",\"Sapporo\",\"011\",\"\",\"\",\r\n"
    "\"p6\",\"Orphan\",\"gone\",\"0\",\"A\",\"\",\"\",\"60\",\"Fukuoka\",\"092\",\"\",\"\",";

// Stands in for the desktop's notification area: none unless the test says so.
class FixedTrayArea : public TrayArea {
public:
    bool IsAvailableNow() const override { return available; }
    bool available = false;

private:
    ScopedTrayArea m_scope{*this};
};

class WindowTest : public ProgramFolderTest, protected ControlLookup {
protected:
    // The exit steps end the application's event loop, and with none
    // running that leaves every later event loop ending at once: run in one
    // process, the tests after an exit would see each dialog close as it
    // opens. Running the application's loop once more clears it.
    ~WindowTest() override
    {
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }

    void Open(const std::string& settings = kSampleSettings, const std::string& people = kSamplePeople)
    {
        if (!settings.empty())
            Write("kavel.ini", settings);
        if (!people.empty())
            Write("kavel.dat", people);
        ASSERT_TRUE(LoadAddressBook(doc));
        frame = std::make_unique<CMainFrame>(doc);
        frame->InitialUpdate();
    }

    CLeftView& tree() const { return *frame->GetTreeView(); }
    CRightView& list() const { return *frame->GetListView(); }
    const UserListModel& model() const { return list().model(); }

    void SelectGroup(std::string_view label)
    {
        QTreeWidgetItem* root = tree().RootItem();
        for (int i = 0; i < root->childCount(); ++i)
            if (root->child(i)->text(0) == QString::fromUtf8(label.data(), static_cast<int>(label.size())))
                tree().setCurrentItem(root->child(i));
    }

    std::vector<std::string> Headers() const
    {
        std::vector<std::string> headers;
        for (const auto& column : model().columns())
            headers.push_back(column.title);
        return headers;
    }

    std::vector<std::string> Column(int column) const
    {
        std::vector<std::string> texts;
        for (int row = 0; row < model().rowCount(); ++row)
            texts.push_back(model().CellText(row, column));
        return texts;
    }

    // Shows the window and makes it active, so that its shortcuts work.
    void ShowActive()
    {
        frame->show();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    }

    void ClickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QRect cell = list().visualRect(model().index(row, 0));
        QTest::mouseClick(list().viewport(), Qt::LeftButton, modifiers, cell.center());
    }

    void ClickHeader(int section)
    {
        QHeaderView* header = list().horizontalHeader();
        const int x = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, header->height() / 2));
    }

    // The name of the person the information pane describes.
    std::string DescribedName() const
    {
        const std::string& text = frame->GetInfoView()->Text();
        const std::string label = Sjis("〔名前〕");
        const std::size_t start = text.find(label);
        if (start == std::string::npos)
            return {};
        const std::size_t from = start + label.size();
        return text.substr(from, text.find("\r\n", from) - from);
    }

    void SelectRow(int row)
    {
        list().selectionModel()->select(model().index(row, 0),
                                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    ScriptedDialogs dialogs;
    RecordingShell shell;
    FixedTrayArea trayArea;
    CKavelDoc doc;
    std::unique_ptr<CMainFrame> frame;
};

}  // namespace kavel::test
