#include "app/kavel_app.h"

#include "app/exit_signals.h"
#include "app/main_frame.h"
#include "document/kavel_doc.h"
#include "document/user_file.h"
#include "platform/data_folder.h"
#include "platform/file_error.h"
#include "platform/gui/artwork.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/qt_text.h"
#include "platform/gui/session_bus_connection.h"
#include "platform/gui/translations.h"
#include "platform/gui/ui_font.h"
#include "platform/program_folder.h"
#include "platform/single_instance.h"
#include "storage/program_files.h"
#include "views/right_view.h"

#include <QEvent>
#include <QTimer>

#include <cstdio>

#include <kavel_version.h>

namespace kavel {

namespace {

void ShowUnreadableBook(const std::filesystem::path& path, const std::string& reason)
{
    ShowMessage(nullptr,
                QString("ファイル %1 を読み込めませんでした。\n%2\n\n"
                        "データを守るため、カヴェルを終了します。")
                    .arg(PathToQString(path), QString::fromStdString(reason)),
                "カヴェル", MessageButtons::Ok, MessageIcon::Error);
}

// Ends the program once the widget has painted for the first time: with
// KAVEL_QUIT_AFTER_FIRST_PAINT set, a start can be timed from outside up to
// the first painted list.
class QuitAfterFirstPaint : public QObject {
public:
    explicit QuitAfterFirstPaint(QWidget& widget) : QObject(&widget) { widget.installEventFilter(this); }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            QMetaObject::invokeMethod(qApp, [] {
                std::fputs("first paint\n", stdout);
                std::fflush(stdout);
                QCoreApplication::quit();
            }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool m_painted = false;
};

}  // namespace

bool LoadAddressBook(CKavelDoc& doc)
{
    try {
        RequireReadableSettings();
        RecoverInterruptedSave();
    } catch (const FileError& error) {
        ShowUnreadableBook(error.path(), error.reason());
        return false;
    }
    RunFirstRunSetup();
    doc.LoadGroups();
    const UserFileLoad load = doc.LoadUsers();
    if (load.status == LoadStatus::Failed) {
        ShowUnreadableBook(load.path, load.reason);
        return false;
    }
    return true;
}

void SetUpApplication(QApplication& application)
{
    QApplication::setApplicationName("Kavel");
    QApplication::setApplicationVersion(version::kFull);
    QApplication::setOrganizationName("tarvo");
    QApplication::setWindowIcon(ArtworkIcon("app"));
    // The program ends through the main window's exit steps only: a dialog
    // closed while the window is put away in the tray must not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    InstallJapaneseQtTexts(application);
    UseProportionalJapaneseFont(application);
}

CKavelApp::CKavelApp(int& argc, char** argv) : QApplication(argc, argv)
{
    ConnectSessionBusWithoutLaunching();
    SetUpApplication(*this);
}

CKavelApp::~CKavelApp()
{
    m_frame.reset();
    m_doc.reset();
}

bool CKavelApp::InitInstance(const std::filesystem::path& dataFolder)
{
    // Files named on the command line are not opened: the data always come
    // from the data folder.
    m_lock = std::make_unique<SingleInstanceLock>("カヴェル");
    if (m_lock->IsHeldElsewhere())
        return false;
    // A folder that cannot be made shows when the first file is written in
    // it: the first start's settings, below.
    SetProgramFolder(dataFolder.empty() ? DefaultDataFolder() : dataFolder);
    CreateFolderPath(GetProgramFolder() / "");
    // Signals that arrive while the window is built wait for the event loop;
    // one served before there is a window, by a message box of the start,
    // closes that box (the start then ends) and is remembered.
    m_exitSignals = std::make_unique<ExitSignals>();
    bool exitRequestedEarly = false;
    const QMetaObject::Connection early =
        connect(m_exitSignals.get(), &ExitSignals::exitRequested, this, [&exitRequestedEarly] {
            exitRequestedEarly = true;
            CloseMenusAndModalDialogs();
        });
    m_doc = std::make_unique<CKavelDoc>();
    try {
        if (!LoadAddressBook(*m_doc))
            return false;
    } catch (const FileError& error) {
        // A file the load had to write, such as the first start's settings,
        // could not be: nothing has been shown yet, and nothing is saved.
        ShowFileError(nullptr, error);
        return false;
    }
    m_frame = std::make_unique<CMainFrame>(*m_doc);
    m_frame->InitialUpdate();
    m_frame->show();
    if (qEnvironmentVariableIsSet("KAVEL_QUIT_AFTER_FIRST_PAINT"))
        new QuitAfterFirstPaint(*m_frame->GetListView()->viewport());
    disconnect(early);
    connect(m_exitSignals.get(), &ExitSignals::exitRequested, m_frame.get(), &CMainFrame::OnExitRequest);
    if (exitRequestedEarly)
        QTimer::singleShot(0, m_frame.get(), &CMainFrame::OnExitRequest);
    return true;
}

}  // namespace kavel
