#pragma once

// The main window over the sample book, and the user editor opened on it as
// the frame opens it, driven through its controls' numbers.

#include "window_fixture.h"

#include "editor/shortcut_dlg.h"
#include "editor/user_sheet.h"
#include "editor/user_sheet_controls.h"
#include "window_rules/user_form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>
#include <functional>

namespace kavel::test {

class EditorTest : public WindowTest {
protected:
    void SetUp() override { std::filesystem::create_directories(Path("data/user")); }

    // The sheet as the frame builds it, shown but not modal.
    std::unique_ptr<CUserSheet> OpenSheet(const char* caption, std::optional<PersonId> person = std::nullopt)
    {
        auto sheet = std::make_unique<CUserSheet>(
            doc, QString::fromUtf8(caption),
            UserSheetSetup{tree().GroupNamesInDisplayOrder(), tree().SelectedItemName(), person});
        sheet->show();
        return sheet;
    }

    std::unique_ptr<CUserSheet> EditSheet(std::string_view code) { return OpenSheet("ユーザの編集", PersonCoded(code)); }

    PersonId PersonCoded(std::string_view code) const
    {
        for (const PersonId id : doc.People())
            if (doc.Person(id)->code() == code)
                return id;
        ADD_FAILURE() << "nobody has the code " << code;
        return doc.People().front();
    }

    static void Type(const QWidget& window, int number, const QString& text)
    {
        QWidget* field = Find<QWidget>(window, number);
        if (auto* box = qobject_cast<QComboBox*>(field))
            field = box->lineEdit();
        field->setFocus();
        QTest::keyClicks(field, text);
    }

    static void ShowTab(const CUserSheet& sheet, int page)
    {
        QTabBar* tabs = sheet.findChild<QTabWidget*>()->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(page).center());
    }

    static bool ApplyEnabled(const CUserSheet& sheet) { return Find<QAbstractButton>(sheet, id::user_sheet::kApplyButton)->isEnabled(); }

    // Runs `act` on the modal dialog of type Dialog once it shows; fails
    // and closes whatever is modal when another one shows, and closes the
    // dialog when `act` failed, so a test never hangs.
    template <class Dialog>
    static void WhenShown(std::function<void(Dialog&)> act)
    {
        QTimer::singleShot(0, [act] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                ADD_FAILURE() << "the expected dialog is not shown";
                if (QWidget* modal = QApplication::activeModalWidget())
                    modal->close();
                return;
            }
            act(*dialog);
            if (::testing::Test::HasFailure() && dialog->isVisible())
                dialog->reject();
        });
    }

    // kavel.dat's lines.
    std::vector<std::string> SavedLines() const
    {
        std::vector<std::string> lines;
        const std::string bytes = Read("kavel.dat");
        std::size_t start = 0;
        while (start <= bytes.size()) {
            const std::size_t end = bytes.find("\r\n", start);
            lines.push_back(bytes.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos)
                break;
            start = end + 2;
        }
        return lines;
    }

    // A line of kavel.dat: every field quoted and followed by a comma.
    static std::string Record(const std::vector<std::string>& fields)
    {
        std::string line;
        for (const std::string& field : fields)
            line += "\"" + field + "\",";
        return line;
    }
};

}  // namespace kavel::test
