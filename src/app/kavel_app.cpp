#include "app/kavel_app.h"

#include "app/exit_signals.h"
#include "app/main_frame.h"
#include "document/kavel_doc.h"
#include "platform/gui/translations.h"
#include "platform/single_instance.h"

#include <kavel_version.h>

namespace kavel {

CKavelApp::CKavelApp(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName("Kavel");
    setApplicationDisplayName("カヴェル");
    setApplicationVersion(version::kFull);
    setOrganizationName("tarvo");
    setWindowIcon(QIcon(":/kavel/icons/app.svg"));
    InstallJapaneseQtTexts(*this);
}

CKavelApp::~CKavelApp()
{
    m_frame.reset();
    m_doc.reset();
}

bool CKavelApp::InitInstance()
{
    // Files named on the command line are not opened: the data always come
    // from the program folder.
    m_lock = std::make_unique<SingleInstanceLock>("カヴェル");
    if (m_lock->IsHeldElsewhere())
        return false;
    // Signals that arrive while the window is built wait for the event loop.
    m_exitSignals = std::make_unique<ExitSignals>();
    m_doc = std::make_unique<CKavelDoc>();
    m_frame = std::make_unique<CMainFrame>(*m_doc);
    m_frame->InitialUpdate();
    m_frame->show();
    connect(m_exitSignals.get(), &ExitSignals::exitRequested, m_frame.get(), &CMainFrame::close);
    return true;
}

}  // namespace kavel
