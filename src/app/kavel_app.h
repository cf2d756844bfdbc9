#pragma once

// The application: Japanese Qt texts, the program's name and version, one
// running copy per user, no session bus launched just for it, and the
// document with its main window.

#include <QApplication>

#include <filesystem>
#include <memory>

namespace kavel {

class CKavelDoc;
class CMainFrame;
class ExitSignals;
class SingleInstanceLock;

// Readies the program folder's data for the window: what an interrupted save
// left, the first-run settings, the groups, then the people. False, after telling the user why, when
// kavel.dat exists but cannot be read: nothing may then be saved over it.
bool LoadAddressBook(CKavelDoc& doc);

// The program's name, version, organisation, icon, Japanese Qt texts and
// font. It sets no display name: Qt would append one to every window title.
void SetUpApplication(QApplication& application);

class CKavelApp : public QApplication {
    Q_OBJECT

public:
    CKavelApp(int& argc, char** argv);
    ~CKavelApp() override;

    // Builds and shows the main window on the address book in `dataFolder`,
    // made when missing; an empty path chooses the user's data folder
    // (DefaultDataFolder). False when another copy runs (the program then
    // ends at once, showing and writing nothing), or when the address book
    // cannot be read or the first start's settings cannot be written (the
    // program ends after saying why, writing nothing).
    bool InitInstance(const std::filesystem::path& dataFolder);

    CMainFrame* MainFrame() const { return m_frame.get(); }

    // The exit code of a second copy.
    static constexpr int kAlreadyRunning = 1;
    // The exit code of a command line the program does not understand.
    static constexpr int kUsageError = 2;

private:
    std::unique_ptr<SingleInstanceLock> m_lock;
    std::unique_ptr<CKavelDoc> m_doc;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<ExitSignals> m_exitSignals;
};

}  // namespace kavel
