#pragma once

// The main window: menu, toolbar and a two-pane status bar around the group
// tree, the user list and the information pane. It remembers its place in
// kavel.ini, routes commands to the active pane first, enables them by one set
// of rules, steps the search across groups and runs the exit steps that save
// the data.

#include "dialogs/search_host.h"
#include "views/pane_host.h"
#include "window_rules/command_rules.h"
#include "window_rules/window_settings.h"

#include <QMainWindow>

#include <functional>
#include <map>
#include <string>

class QLabel;
class QLineEdit;
class QSplitter;

namespace kavel {

class CKavelDoc;
class CLeftView;
class CListPane;
class CTrayIcon;
class CommandTarget;
class CLowView;
class CRightView;

class CMainFrame : public QMainWindow, public PaneHost, public SearchHost {
    Q_OBJECT

public:
    explicit CMainFrame(CKavelDoc& doc, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The panes' first fill from the document: the tree, then the list.
    void InitialUpdate();

    CLeftView* GetTreeView() const { return m_tree; }
    CRightView* GetListView() const { return m_list; }
    // The quick filter box above the list.
    QLineEdit* GetFilterBox() const;
    // Null without the information pane ([user] pane not 0).
    CLowView* GetInfoView() const { return m_info; }

    // The caption: "カヴェル", or "カヴェル - " and `cp932`.
    void SetTitleText(const std::string& cp932);
    // The count pane and the message pane; see SplitStatusText.
    void ShowStatusText(const std::string& cp932);
    QLabel* StatusPane(int index) const;
    std::unique_ptr<ProgressReport> StartProgress(int pane, const char* label, int maxWidth) override;
    void EditSelectedPerson() override;
    // One search step with m_nSearchField, m_strSearchText and
    // m_bSearchForward, moving from group to group until a match.
    void SearchAcrossGroups() override;
    void SetSearchRequest(std::optional<int> field, std::string text, bool forward) override;
    void LockPaneDrawing(bool lock) override;

    // Runs `command` in the active pane, or here when the pane does not
    // handle it.
    void OnCommand(int command);
    // Runs a command's work; a failure is shown in a message box and the
    // program goes on with its data.
    void RunGuarded(const std::function<void()>& work) override;
    bool IsListFiltered() const override;
    void UpdateCommandStates();
    QAction* CommandAction(int command) const;
    void OnAppAbout();
    // Hides the window and shows the tray icon; the icon, or the tray menu's
    // first item, brings it back.
    void PutAwayInTray();
    void RestoreFromTray();
    bool IsPutAway() const;

    // The exit steps; false when the people could not be saved, and the
    // window then stays open with its data.
    bool RunExitSteps();
    // An exit request from outside (SIGTERM and the like): closes the open
    // menus and modal dialogs as if cancelled, then closes the window once
    // their event loops have returned, so the exit steps never run inside
    // them.
    void OnExitRequest();

    int m_nSearchField = 1;
    std::string m_strSearchText;
    int m_bSearchForward = 1;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateCommands();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void CreatePanes();
    void CreateTrayIcon();
    void RestorePlacement();
    void ApplyPaneSizes();
    void SavePlacement();
    void OnFrameCommand(int command);
    // The user editor: adds people, then saves them; or edits the first
    // selected person, whom the editor saves itself.
    void OnAddUser();
    void OnEditUser();
    // The group dialog: adds groups in a row, or edits the selected one.
    void OnAddGroup();
    void OnEditGroup();
    // A new modeless search dialog; it lives until it is closed.
    void OnSearch();
    void OnDisplayColumns();
    void OnOptions();
    // Saves the list as shown to a page or a CSV file.
    void OnExport();
    // Asks whether the computer is online, then opens the home page.
    void OnHomePage();
    void OnPaneCommand(CommandTarget& pane, int command);
    void ConnectPanes();
    void OnGroupSelected();
    CommandContext CurrentCommandContext() const;
    void MoveFocusToPane(int step);
    void TrackActivePane(QWidget* focused);

    CKavelDoc& m_doc;
    bool m_bNoInfoPane = false;
    // [window] center and low, followed as the user moves the splitters.
    PaneSizes m_paneSizes;
    bool m_paneSizesApplied = false;
    QSplitter* m_wndSplitter = nullptr;
    QSplitter* m_wndInnerSplitter = nullptr;
    CLeftView* m_tree = nullptr;
    CRightView* m_list = nullptr;
    CListPane* m_listPane = nullptr;  // the list and its filter box
    CLowView* m_info = nullptr;
    QWidget* m_activePane = nullptr;
    QLabel* m_statusPanes[2] = {nullptr, nullptr};
    CTrayIcon* m_tray = nullptr;
    std::map<int, QAction*> m_actions;
    bool m_exited = false;
    // While the exit's save failure is shown, and whether an exit request
    // came meanwhile.
    bool m_showingExitFailure = false;
    bool m_exitDemandedMeanwhile = false;
};

}  // namespace kavel
