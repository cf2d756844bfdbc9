/*
 * Builds the main window from two static tables, one of commands and one of menu popups, plus a
 * toolbar list, and wires the group tree, the user list and the optional information pane
 * together. Each entry of kCommands becomes one QAction kept in m_actions by id. Menus, toolbar,
 * shortcuts and the tray all end in OnCommand or OnPaneCommand, which offer the command to a pane
 * first and fall back to OnFrameCommand inside RunGuarded, so a failure becomes a message box and
 * the enabled states are refreshed afterwards. Placement and splitter sizes are read at
 * construction, applied at first show and written by the exit steps, which closing runs once.
 */
#include "app/main_frame.h"

#include "app/about_dialog.h"
#include "app/disabled_shortcuts.h"
#include "app/exit_signals.h"
#include "app/help_and_web.h"
#include "app/shown_list.h"
#include "app/status_progress.h"
#include "app/tray_icon.h"
#include "dialogs/contact_import.h"
#include "dialogs/display_columns_dlg.h"
#include "dialogs/display_data_exporter.h"
#include "dialogs/options_dlg.h"
#include "dialogs/search_dlg.h"
#include "document/kavel_doc.h"
#include "editor/user_sheet.h"
#include "platform/file_error.h"
#include "platform/gui/artwork.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/qt_text.h"
#include "platform/gui/ui_guards.h"
#include "platform/program_folder.h"
#include "storage/program_files.h"
#include "storage/shell_ops.h"
#include "views/group_dlg.h"
#include "views/left_view.h"
#include "views/list_pane.h"
#include "views/low_view.h"
#include "views/right_view.h"
#include "window_rules/command_rules.h"
#include "window_rules/list_texts.h"
#include "window_rules/resource_ids.h"
#include "window_rules/window_settings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QToolBar>

namespace kavel {

namespace {

// A command of the menu, toolbar or keyboard, with its status-bar prompt and
// tooltip ("prompt\ntooltip").
struct Command {
    // The command id; it is also the QAction's data, its object name and its key in m_actions.
    int id;
    const char* text;  // menu text; empty for a keyboard-only command
    // Split at the newline: the part before it is the status-bar prompt and the part after it the
    // tooltip; with no newline the one part serves as both.
    const char* strings;
    // Empty for menu entries: their "\t" key text is only shown, and a separate keyboard-only
    // entry with the same work carries the real shortcut.
    QKeySequence shortcut;
    // An artwork name for ArtworkIcon, or null for no icon.
    const char* icon;
};

// Every id listed in kMenu and kToolBar must appear here, since those lists look the actions up
// with at(), which throws std::out_of_range for a missing id.
const Command kCommands[] = {
    {id::kImport, "インポート(&I)...", "vCard や CSV のファイルから人を取り込みます。\nインポート", {}, nullptr},
    {id::kExport, "表示データを出力(&C)...\tCtrl+S", "表示データしているデータをファイルに保存します。\n表示データを出力", {}, "export"},
    {id::kExportKey, "", "", QKeySequence(Qt::CTRL | Qt::Key_S), nullptr},
    {id::kDisplayColumns, "表示項目の変更(&S)...", "表示項目の設定を変更します。\n表示項目の設定", {}, nullptr},
    {id::kOptions, "オプション(&O)...", "各種設定を変更することができます。\nオプション", {}, nullptr},
    {id::kToTray, "タスクトレイに入れる(&T)\tCtrl+↓", "ウィンドウをタスクトレイにしまいます。", {}, nullptr},
    {id::kToTrayKey, "", "", QKeySequence(Qt::CTRL | Qt::Key_Down), nullptr},
    {id::kExit, "カヴェルを終了(&X)", "カヴェルを終了します。\n終了", {}, nullptr},
    {id::kAddUser, "追加(&N)...\tCtrl+U", "ユーザーの追加を行います。\nユーザの追加", {}, "user-add"},
    {id::kAddUserKey, "", "", QKeySequence(Qt::CTRL | Qt::Key_U), nullptr},
    {id::kEditUser, "編集(&E)...", "ユーザの編集を行います。\n編集", {}, nullptr},
    {id::kDeleteUser, "削除(&D)", "選択されているユーザーを削除します。\n削除", {}, nullptr},
    {id::kSearch, "検索(&F)...\tCtrl+F", "リストから検索します。\n検索", {}, nullptr},
    {id::kSearchKey, "", "", QKeySequence(Qt::CTRL | Qt::Key_F), nullptr},
    {id::kToolbarSearch, "", "リストから検索します。\n検索", {}, "search"},
    {id::kAddGroup, "追加(&N)...\tCtrl+G", "グループの追加を行います。\nグループの追加", {}, "group-add"},
    {id::kAddGroupKey, "", "", QKeySequence(Qt::CTRL | Qt::Key_G), nullptr},
    {id::kEditGroup, "編集(&E)...", "グループの編集を行います。\n編集", {}, nullptr},
    {id::kDeleteGroup, "削除(&D)", "選択されたグループを削除します。\n削除", {}, nullptr},
    {id::kSendMail, "メール送信(&M)...\tCtrl+M", "メールを送信します。\nメール送信", {}, "mail"},
    {id::kSendMailKey, "", "メールを送信します.\nメールを送る", QKeySequence(Qt::CTRL | Qt::Key_M), nullptr},
    {id::kOpenUrl, "URLを開く(&W)...\tCtrl+W", "関連付けられたブラウザでホームページを開きます。\nURLを開く", {}, "url"},
    {id::kOpenUrlKey, "", "", QKeySequence(Qt::ALT | Qt::Key_W), nullptr},
    {id::kHelp, "トピック検索(&H)...\tF1", "ヘルプファイルを表示します。\nトピック検索", QKeySequence(Qt::Key_F1), "help"},
    {id::kContact, "お問い合わせ(&M)...", "カヴェルに関する質問、ご意見をお待ちしています。", {}, nullptr},
    {id::kHomePage, "ホームページ(&N)...", "カヴェルの最新情報をご覧になれます。", {}, nullptr},
    {id::kAbout, "バージョン情報(&A)...", "プログラムのバージョン情報を表示します。\nバージョン情報", {}, nullptr},
    {id::kDeleteKey, "", "", QKeySequence(Qt::Key_Delete), nullptr},
    {id::kNextPane, "", "次のｳｨﾝﾄﾞｳに切り替える\n次のﾍﾟｲﾝ", QKeySequence(Qt::Key_Tab), nullptr},
    {id::kPreviousPane, "", "前のｳｨﾝﾄﾞｳに切り替える\n前のﾍﾟｲﾝ", QKeySequence(Qt::Key_F6), nullptr},
};

// Menu popups and their items; 0 stands for a separator.
struct Popup {
    const char* title;
    std::vector<int> items;
};

const Popup kMenu[] = {
    {"ファイル(&F)", {id::kImport, id::kExport, 0, id::kDisplayColumns, id::kOptions, 0, id::kToTray, 0, id::kExit}},
    {"ユーザー(&U)", {id::kAddUser, id::kEditUser, id::kDeleteUser, 0, id::kSearch}},
    {"グループ(&G)", {id::kAddGroup, id::kEditGroup, id::kDeleteGroup}},
    {"ツール(&T)", {id::kSendMail, id::kOpenUrl}},
    {"ヘルプ(&H)", {id::kHelp, 0, id::kContact, id::kHomePage, 0, id::kAbout}},
};

// Gives the first pane of `splitter` `size` pixels and the second the rest.
void SetFirstPaneSize(QSplitter& splitter, int size)
{
    // The splitter's extent along its own orientation: width for a row of panes, height for a
    // stack.
    const int total = splitter.orientation() == Qt::Horizontal ? splitter.width() : splitter.height();
    // Example: a total of 800, a handle of 5 and a size of 200 give {200, 595}; a size larger than
    // the room leaves the second pane 0 rather than a negative size.
    splitter.setSizes({size, std::max(total - splitter.handleWidth() - size, 0)});
}

ScreenArea AvailableArea(const QScreen& screen)
{
    // availableGeometry leaves out areas such as task bars and docks.
    const QRect area = screen.availableGeometry();
    // Right and bottom are left + width and top + height, one past the last pixel; a screen at
    // left 0 that is 1920 wide gives right 1920, not the 1919 of QRect::right().
    return {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
}

std::vector<ScreenArea> AvailableScreenAreas()
{
    // One area per screen, in the order QGuiApplication lists them.
    std::vector<ScreenArea> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        areas.push_back(AvailableArea(*screen));
    return areas;
}

// Wayland lets no program place its window, nor tell where it is: there the
// window keeps its size only.
bool DisplayPlacesWindows()
{
    // True on a Wayland platform, where RestorePlacement and SavePlacement then deal with the size
    // alone.
    return QGuiApplication::platformName().startsWith("wayland");
}

// Toolbar buttons by command id; 0 stands for a separator, as in kMenu.
const int kToolBar[] = {id::kAddGroup, id::kAddUser, 0, id::kExport, id::kToolbarSearch,
                        id::kSendMail, id::kOpenUrl, 0, id::kHelp};

}  // namespace

CMainFrame::CMainFrame(CKavelDoc& doc, QWidget* parent) : QMainWindow(parent), m_doc(doc)
{
    // The construction order matters: the actions must exist before menus and toolbar look them
    // up, the placement is restored before the panes are sized, and the panes must exist before
    // they are connected and before the tray icon can send commands to them.
    setWindowIcon(ArtworkIcon("app"));
    CreateCommands();
    new DisabledShortcuts(*this);
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    RestorePlacement();
    CreateFolderPath(ProgramFilePath("data\\user\\"));
    CreatePanes();
    ConnectPanes();
    CreateTrayIcon();
    // An empty caption gives the plain program title.
    SetTitleText({});
    // Every focus change in the application passes through here to keep m_activePane on the pane
    // that holds the focus.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* focused) { TrackActivePane(focused); });
}

CMainFrame::~CMainFrame()
{
    // The panes go after this body, in the QWidget destructor, and moving the
    // focus away from them must not reach a frame that is no longer one.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void CMainFrame::CreateCommands()
{
    for (const Command& command : kCommands) {
        // Owned by the frame through the QObject parent.
        auto* action = new QAction(this);
        action->setData(command.id);
        action->setObjectName(QString::number(command.id));
        // For an empty strings field the split gives one empty part, so prompt and tooltip are
        // both empty.
        const QStringList strings = QString::fromUtf8(command.strings).split('\n');
        // A keyboard-only command has no menu text and borrows the tooltip part as its text.
        if (*command.text != '\0')
            action->setText(QString::fromUtf8(command.text));
        else
            action->setText(strings.value(1));
        action->setStatusTip(strings.value(0));
        // value(1, value(0)) falls back to the prompt when there is no tooltip part.
        action->setToolTip(strings.value(1, strings.value(0)));
        if (!command.shortcut.isEmpty()) {
            // Shortcuts are added to the window itself so that they work for actions that sit in
            // no menu or toolbar, such as the keyboard-only entries.
            action->setShortcut(command.shortcut);
            action->setShortcutContext(Qt::WindowShortcut);
            addAction(action);
        }
        if (command.icon != nullptr)
            action->setIcon(ArtworkIcon(command.icon));
        // The id is captured by value, since the table entry is only borrowed inside this loop.
        connect(action, &QAction::triggered, this, [this, id = command.id] { OnCommand(id); });
        // A repeated id in kCommands would replace the earlier action here, leaving the earlier
        // one connected but out of reach.
        m_actions[command.id] = action;
    }
}

void CMainFrame::CreateMenus()
{
    for (const Popup& popup : kMenu) {
        // Each popup shares its QActions with the toolbar, so enabling one enables it in both.
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(popup.title));
        for (const int item : popup.items) {
            if (item == 0)
                menu->addSeparator();
            else
                menu->addAction(m_actions.at(item));
        }
        // The enabled states are recomputed each time a popup opens, so they match the selection
        // at that moment.
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
    }
}

void CMainFrame::CreateToolBar()
{
    QToolBar* toolBar = addToolBar("ツールバー");
    // The frame's own context menu would only offer to hide the toolbar,
    // with nothing to bring it back.
    setContextMenuPolicy(Qt::PreventContextMenu);
    // The toolbar is given the main resource id as its name.
    toolBar->setObjectName(QString::number(id::kMainResource));
    // Icons are drawn at 20 by 20 pixels whatever size the artwork comes in.
    toolBar->setIconSize(QSize(20, 20));
    toolBar->setMovable(true);
    for (const int item : kToolBar) {
        if (item == 0)
            toolBar->addSeparator();
        else
            toolBar->addAction(m_actions.at(item));
    }
}

void CMainFrame::CreateStatusBar()
{
    // Pane 0 takes the messages and stretches with the window; pane 1 holds the count, kept at the
    // right edge and at least 40 pixels wide.
    m_statusPanes[0] = new QLabel;
    m_statusPanes[1] = new QLabel;
    m_statusPanes[1]->setMinimumWidth(40);
    m_statusPanes[1]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    statusBar()->addWidget(m_statusPanes[0], 1);
    statusBar()->addPermanentWidget(m_statusPanes[1]);
}

void CMainFrame::CreatePanes()
{
    // Both settings are read before any pane is made, since the layout depends on the first and
    // the splitter callbacks update the second.
    m_bNoInfoPane = ReadNoInfoPane();
    m_paneSizes = ReadPaneSizes();
    m_tree = new CLeftView(m_doc);
    m_listPane = new CListPane(m_doc, *this);
    // m_list belongs to m_listPane, which also holds the filter box; the frame only keeps a
    // pointer to it.
    m_list = m_listPane->list();
    // The tree is the active pane until the user moves elsewhere.
    m_activePane = m_tree;
    auto* row = new QSplitter(Qt::Horizontal);
    row->addWidget(m_tree);
    row->addWidget(m_listPane);
    // The tree keeps its width and the upper row its height when the window
    // is resized; the list and the information pane take the difference.
    row->setStretchFactor(1, 1);
    // The row is captured by pointer; it lives as long as the frame's central widget.
    connect(row, &QSplitter::splitterMoved, this, [this, row] { m_paneSizes.treeWidth = row->sizes().value(0); });
    if (m_bNoInfoPane) {
        // Without the information pane the row is the central widget, m_wndInnerSplitter stays
        // null and m_info stays null, which ApplyPaneSizes, ConnectPanes and the focus code all
        // check.
        m_wndSplitter = row;
        setCentralWidget(m_wndSplitter);
        return;
    }
    m_wndInnerSplitter = row;
    m_info = new CLowView;
    m_wndSplitter = new QSplitter(Qt::Vertical);
    m_wndSplitter->addWidget(m_wndInnerSplitter);
    m_wndSplitter->addWidget(m_info);
    m_wndSplitter->setStretchFactor(1, 1);
    connect(m_wndSplitter, &QSplitter::splitterMoved, this,
            [this] { m_paneSizes.upperHeight = m_wndSplitter->sizes().value(0); });
    setCentralWidget(m_wndSplitter);
}

void CMainFrame::CreateTrayIcon()
{
    // The tray icon is parented to the frame and is only shown by PutAwayInTray.
    m_tray = new CTrayIcon(this);
    connect(m_tray, &CTrayIcon::restoreRequested, this, &CMainFrame::RestoreFromTray);
    // Tray menu commands go through OnCommand, so they meet the same enabling rules and routing as
    // menu commands.
    connect(m_tray, &CTrayIcon::commandRequested, this, &CMainFrame::OnCommand);
}

void CMainFrame::ConnectPanes()
{
    connect(m_tree, &CLeftView::captionChanged, this, &CMainFrame::SetTitleText);
    // A drop of people on a tree group moves the list's selected people into that group.
    connect(m_tree, &CLeftView::peopleDropped, this, [this](const std::string& groupCode) {
        // The reference capture is enough, since RunGuarded calls the lambda before returning.
        RunGuarded([&] {
            m_list->MoveSelectedToGroup(groupCode);
            // Refills the list in its order and describes the group again.
            m_tree->RefreshGroupInfo();
        });
    });
    // A command raised by a pane, such as from its own context menu, goes to that pane first
    // whatever the active pane is.
    connect(m_tree, &CLeftView::commandRequested, this, [this](int command) { OnPaneCommand(*m_tree, command); });
    connect(m_list, &CRightView::commandRequested, this, [this](int command) { OnPaneCommand(*m_list, command); });
    connect(m_list, &CRightView::statusTextChanged, this, &CMainFrame::ShowStatusText);
    // A change of selection in the list refreshes the enabled states at once, so toolbar buttons
    // follow the selection.
    connect(m_list, &CRightView::peopleSelected, this, &CMainFrame::UpdateCommandStates);
    if (m_info != nullptr) {
        // Both the tree and the list write to the one information pane; the last to send decides
        // its text.
        connect(m_tree, &CLeftView::infoTextChanged, m_info, &CLowView::SetText);
        connect(m_list, &CRightView::infoTextChanged, m_info, &CLowView::SetText);
    }
}

void CMainFrame::ApplyPaneSizes()
{
    // The tree width always applies to the row of panes, which is the central splitter itself when
    // there is no information pane.
    SetFirstPaneSize(m_bNoInfoPane ? *m_wndSplitter : *m_wndInnerSplitter, m_paneSizes.treeWidth);
    if (!m_bNoInfoPane)
        SetFirstPaneSize(*m_wndSplitter, m_paneSizes.upperHeight);
}

void CMainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only now do the splitters have the size the menu, toolbar and status
    // bar leave them; sizes set earlier would be scaled down with them.
    if (!m_paneSizesApplied) {
        ApplyPaneSizes();
        m_paneSizesApplied = true;
    }
}

void CMainFrame::InitialUpdate()
{
    // The tree selects the root and the list then fills itself once; from
    // then on a group chosen in the tree refills the list.
    m_tree->OnInitialUpdate();
    m_list->OnInitialUpdate();
    // UniqueConnection keeps a second InitialUpdate from connecting the handler twice and so
    // filling the list twice per selection.
    connect(m_tree, &CLeftView::groupSelected, this, &CMainFrame::OnGroupSelected, Qt::UniqueConnection);
    // The states are first computed here, once both panes hold their data.
    UpdateCommandStates();
}

void CMainFrame::OnGroupSelected()
{
    // The list shows the group even when its widths could not be saved.
    RunGuarded([this] { m_list->SaveColumnWidths(); });
    // False here, where the display columns and options handlers pass true.
    m_list->FillList(false);
}

void CMainFrame::RestorePlacement()
{
    if (DisplayPlacesWindows()) {
        // Only a remembered size that suits the current screen is kept; otherwise the window takes
        // 960 by 640.
        const std::optional<WindowSize> size = RememberedSizeOn(ReadWindowPlacement(), AvailableArea(*screen()));
        resize(size ? QSize(size->width, size->height) : QSize(960, 640));
        return;
    }
    const std::optional<WindowPlacement> placement =
        PlacementOnScreens(ReadWindowPlacement(), AvailableScreenAreas());
    if (!placement) {
        resize(960, 640);
        return;
    }
    move(placement->left, placement->top);
    // Right and bottom are exclusive, as in AvailableArea, so the differences are the width and
    // height themselves.
    resize(placement->right - placement->left, placement->bottom - placement->top);
}

void CMainFrame::SavePlacement()
{
    // A minimized or maximized window would store a size the user did not choose; the last normal
    // placement stays in the settings instead.
    if (isMinimized() || isMaximized())
        return;
    const QPoint origin = pos();
    const WindowPlacement placement =
        DisplayPlacesWindows()
            ? PlacementOfSize(ReadWindowPlacement(), {width(), height()}, AvailableArea(*screen()))
            : WindowPlacement{origin.x(), origin.y(), origin.x() + width(), origin.y() + height()};
    // The sizes the user last chose, or those read at start: the panes may
    // be squeezed by a smaller window without the user moving a splitter.
    WriteWindowSettings(placement, m_paneSizes, !m_bNoInfoPane);
}

void CMainFrame::SetTitleText(const std::string& cp932)
{
    // WindowCaption builds the caption from the CP932 text, and ToQString turns it into a QString.
    setWindowTitle(ToQString(WindowCaption(cp932)));
}

void CMainFrame::ShowStatusText(const std::string& cp932)
{
    // One CP932 text carries both panes; SplitStatusText separates the count from the message.
    const StatusTexts texts = SplitStatusText(cp932);
    m_statusPanes[1]->setText(ToQString(texts.countPane));
    m_statusPanes[0]->setText(ToQString(texts.messagePane));
}

QLabel* CMainFrame::StatusPane(int index) const
{
    // Any index other than 0 means the count pane: 1, 2 or -1 all give pane 1.
    return m_statusPanes[index == 0 ? 0 : 1];
}

std::unique_ptr<ProgressReport> CMainFrame::StartProgress(int pane, const char* label, int maxWidth)
{
    // The status line shows the progress only while the returned object lives; dropping it removes
    // the bar and clears the pane.
    auto progress = std::make_unique<CStatusProgress>(*this);
    progress->Create(pane, label, maxWidth);
    return progress;
}

void CMainFrame::SearchAcrossGroups()
{
    // The wait cursor stays up for the whole search and returns when this function exits, on
    // either path.
    WaitCursor wait;
    // The tree remembers the group where the search began, so that a search that finds nothing
    // leaves the selection where it was.
    m_tree->RememberSearchStart();
    // FindNext returns 0 when the current group has no further match; the loop then moves one
    // group forward or back and searches there.
    while (m_list->FindNext(m_nSearchField, m_strSearchText, m_bSearchForward == 1) == 0) {
        const int moved = m_bSearchForward == 1 ? m_tree->SelectNextGroup() : m_tree->SelectPreviousGroup();
        // Zero when there is no group left in that direction: the search ends without a match and
        // the tree goes back to the starting group.
        if (moved == 0) {
            m_tree->RestoreSearchStart();
            return;
        }
    }
}

void CMainFrame::SetSearchRequest(std::optional<int> field, std::string text, bool forward)
{
    // With no field the previous search field is kept, while the text and direction are always
    // replaced.
    if (field)
        m_nSearchField = *field;
    m_strSearchText = std::move(text);
    // Stored as 1 or 0, the values SearchAcrossGroups compares against.
    m_bSearchForward = forward ? 1 : 0;
}

bool CMainFrame::IsListFiltered() const
{
    return m_list->model().IsFiltered();
}

void CMainFrame::LockPaneDrawing(bool lock)
{
    // The frame and both panes stop repainting together while locked and repaint once drawing is
    // unlocked.
    for (QWidget* pane : {static_cast<QWidget*>(this), static_cast<QWidget*>(m_tree), static_cast<QWidget*>(m_list)})
        pane->setUpdatesEnabled(!lock);
}

void CMainFrame::TrackActivePane(QWidget* focused)
{
    // The filter box belongs to the list's pane.
    const std::pair<QWidget*, QWidget*> areas[] = {{m_tree, m_tree}, {m_listPane, m_list}, {m_info, m_info}};
    // Focus inside the list's pane, the filter box included, makes the list active; a null focus
    // or focus outside all three areas leaves m_activePane as it was.
    for (const auto& [area, pane] : areas)
        if (area != nullptr && focused != nullptr && (focused == area || area->isAncestorOf(focused)))
            m_activePane = pane;
}

QLineEdit* CMainFrame::GetFilterBox() const
{
    return m_listPane->filterBox();
}

CommandContext CMainFrame::CurrentCommandContext() const
{
    // Several pane queries answer with an int; only 1 counts as true here.
    return {.listedRows = m_list->RowCount(),
            .selectedRows = m_list->SelectedCount(),
            .rootSelected = m_tree->IsRootSelected() == 1,
            .canSendMail = m_list->CanSendMail() == 1,
            .canOpenUrl = m_list->CanOpenUrl() == 1,
            .trayAvailable = TrayAreaService::Current().IsAvailable()};
}

void CMainFrame::OnCommand(int command)
{
    // The rules are checked again here because commands also arrive by id, from the tray or a
    // pane, without passing through an action's enabled state.
    if (!IsCommandEnabled(command, CurrentCommandContext()))
        return;
    RunGuarded([&] {
        // A pane that is no CommandTarget, or one that declines the command, leaves it to the
        // frame.
        auto* target = dynamic_cast<CommandTarget*>(m_activePane);
        if (target != nullptr && target->OnCommand(command))
            return;
        OnFrameCommand(command);
    });
}

void CMainFrame::OnPaneCommand(CommandTarget& pane, int command)
{
    // The reference captures are enough, since RunGuarded calls the lambda before returning.
    RunGuarded([&] {
        if (!pane.OnCommand(command))
            OnFrameCommand(command);
    });
}

void CMainFrame::RunGuarded(const std::function<void()>& work)
{
    try {
        work();
    } catch (const FileError& error) {
        ShowFileError(this, error);
    } catch (const std::exception& error) {
        // The text of what() is read in the local 8-bit encoding.
        ShowMessage(this, QString("処理を完了できませんでした。\n%1").arg(QString::fromLocal8Bit(error.what())),
                    "カヴェル", MessageButtons::Ok, MessageIcon::Error);
    } catch (...) {
        ShowMessage(this, "処理を完了できませんでした。", "カヴェル", MessageButtons::Ok, MessageIcon::Error);
    }
    // Runs after success and failure alike, since the work may have changed the selection or the
    // data the rules look at.
    UpdateCommandStates();
}

void CMainFrame::OnFrameCommand(int command)
{
    // Menu ids and their keyboard-only twins share a case; any id with no case here is ignored.
    switch (command) {
    case id::kExit:
        close();
        break;
    case id::kAbout:
        OnAppAbout();
        break;
    case id::kAddUser:
    case id::kAddUserKey:
        OnAddUser();
        break;
    case id::kEditUser:
        OnEditUser();
        break;
    case id::kDeleteUser:
        m_list->OnDeleteUser();
        break;
    case id::kSendMail:
    case id::kSendMailKey:
        m_list->SendMailToSelected();
        break;
    case id::kOpenUrl:
    case id::kOpenUrlKey:
        m_list->OpenSelectedUrl();
        break;
    case id::kAddGroup:
    case id::kAddGroupKey:
        OnAddGroup();
        break;
    case id::kEditGroup:
        OnEditGroup();
        break;
    case id::kSearch:
    case id::kSearchKey:
    case id::kToolbarSearch:
    case id::kTreeSearch:
    case id::kListSearch:
        OnSearch();
        break;
    case id::kDisplayColumns:
        OnDisplayColumns();
        break;
    case id::kOptions:
        OnOptions();
        break;
    case id::kImport:
        // The import reads straight into the document with the frame as the dialog parent.
        ImportContacts(m_doc, this);
        break;
    case id::kExport:
    case id::kExportKey:
        OnExport();
        break;
    case id::kToTray:
    case id::kToTrayKey:
        PutAwayInTray();
        break;
    case id::kFromTray:
        RestoreFromTray();
        break;
    case id::kHelp:
        // The help page is looked for beside the executable and opened by the shell.
        ShellOpen(HelpPagePath(ExecutableFolderPath()).string());
        break;
    case id::kHomePage:
        OnHomePage();
        break;
    case id::kContact:
        ShellOpen(kContactMailto);
        break;
    case id::kNextPane:
        MoveFocusToPane(1);
        break;
    case id::kPreviousPane:
        MoveFocusToPane(-1);
        break;
    default:
        break;
    }
}

void CMainFrame::OnAddUser()
{
    CUserSheet sheet(m_doc, "ユーザの追加",
                     {m_tree->GroupNamesInDisplayOrder(), m_tree->SelectedItemName(), std::nullopt}, this);
    sheet.exec();
}

void CMainFrame::OnEditUser()
{
    const std::vector<PersonId> selected = m_list->SelectedPeople();
    // Nothing is selected: the command does nothing, with no message.
    if (selected.empty())
        return;
    CUserSheet sheet(m_doc, "ユーザの編集",
                     {m_tree->GroupNamesInDisplayOrder(), m_tree->SelectedItemName(), selected.front()}, this);
    sheet.exec();
}

void CMainFrame::OnAddGroup()
{
    CGroupDlg dialog(m_doc, this);
    dialog.exec();
}

void CMainFrame::OnEditGroup()
{
    std::optional<GroupRecord> group = m_tree->GetSelectedGroup();
    // When no group is selected, such as when the root is selected, there is nothing to edit and
    // no dialog appears.
    if (!group)
        return;
    CGroupDlg dialog(m_doc, this, std::move(group));
    dialog.exec();
}

void CMainFrame::OnSearch()
{
    // Each search command opens another modeless dialog; WA_DeleteOnClose frees it when it closes,
    // so the frame keeps no pointer to it.
    auto* dialog = new CSearchDlg(*this, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

void CMainFrame::OnDisplayColumns()
{
    // The current widths are saved first so the refill after the dialog starts from them, not from
    // older values.
    m_list->SaveColumnWidths();
    CDisplayColumnsDlg dialog(this);
    // A cancelled dialog leaves the list as it was.
    if (dialog.exec() == QDialog::Accepted)
        m_list->FillList(true);
}

void CMainFrame::OnOptions()
{
    COptionsDlg dialog(this);
    // The name column may sort another way now.
    if (dialog.exec() == QDialog::Accepted)
        m_list->FillList(true);
}

void CMainFrame::OnExport()
{
    // The export reads the list's model as shown, so filtering, order and columns follow the
    // screen.
    const ShownList shown(m_list->model(), m_doc);
    CDisplayDataExporter exporter;
    // The exporter asks for its progress through this factory: pane 0, no label, and no width
    // limit, since 0 leaves the bar the full pane.
    exporter.Export(shown, [this] { return StartProgress(0, "", 0); });
}

void CMainFrame::PutAwayInTray()
{
    // The rules may have answered from a few seconds ago.
    if (!TrayAreaService::Current().IsAvailableNow())
        return;
    hide();
    m_tray->Show();
}

void CMainFrame::RestoreFromTray()
{
    // The icon goes before the window returns so the program is never shown in both places.
    m_tray->Remove();
    show();
    // raise and activateWindow bring the window in front and give it the focus, not only make it
    // visible.
    raise();
    activateWindow();
}

bool CMainFrame::IsPutAway() const
{
    return m_tray->IsShown();
}

void CMainFrame::OnHomePage()
{
    const MessageAnswer answer = ShowMessage(this, "インターネットに接続されていることを確認して下さい。\nよろしいですか？",
                                             "最新情報", MessageButtons::YesNo, MessageIcon::Question,
                                             MessageAnswer::No);
    // No is the default answer, so Enter alone does not open the page.
    if (answer == MessageAnswer::Yes)
        ShellOpen(kHomePageUrl);
}

void CMainFrame::EditSelectedPerson()
{
    OnEditUser();
}

void CMainFrame::MoveFocusToPane(int step)
{
    // Focus cycles through tree, list and, when present, the information pane, in that order.
    std::vector<QWidget*> panes = {m_tree, m_list};
    if (m_info != nullptr)
        panes.push_back(m_info);
    const auto current = std::find(panes.begin(), panes.end(), m_activePane);
    // An active pane outside the cycle counts as the tree.
    const int index = current == panes.end() ? 0 : static_cast<int>(current - panes.begin());
    const int count = static_cast<int>(panes.size());
    // Adding count keeps the index positive: with three panes, going back from index 0 gives (0 -
    // 1 + 3) % 3 = 2, the information pane.
    QWidget* next = panes[static_cast<std::size_t>((index + step + count) % count)];
    next->setFocus(Qt::TabFocusReason);
    // Set here as well as by the focus tracking, in case the widget does not take the focus.
    m_activePane = next;
}

void CMainFrame::UpdateCommandStates()
{
    // Until both panes exist there is no context to judge by, and the states are left as they are.
    if (m_tree == nullptr || m_list == nullptr)
        return;
    const CommandContext context = CurrentCommandContext();
    for (const auto& [command, action] : m_actions)
        action->setEnabled(IsCommandEnabled(command, context));
}

QAction* CMainFrame::CommandAction(int command) const
{
    // Unlike the menu and toolbar lookups, an unknown id gives null rather than throwing.
    const auto found = m_actions.find(command);
    return found == m_actions.end() ? nullptr : found->second;
}

void CMainFrame::OnAppAbout()
{
    CAboutDlg about(this);
    about.exec();
}

bool CMainFrame::RunExitSteps()
{
    // A second close after a successful run, as from a requeued OnExitRequest, ends at once
    // without saving again.
    if (m_exited)
        return true;
    try {
        // Only a FileError from saving the people keeps the window open; any other exception
        // leaves this function.
        m_doc.SaveUsers();
    } catch (const FileError& error) {
        // The window comes back with the message: left in the tray, it
        // would hold the unsaved people out of sight.
        if (IsPutAway())
            RestoreFromTray();
        m_showingExitFailure = true;
        // Cleared before the message box so only an exit request arriving while it is up, through
        // OnExitRequest, can set it.
        m_exitDemandedMeanwhile = false;
        ShowFileError(this, error);
        m_showingExitFailure = false;
        if (!m_exitDemandedMeanwhile)
            return false;
        // Asked to end while the failure was shown (a logout): one more
        // try, then the program ends either way. Every change was saved
        // when it was made, so only the rewrite of the file is given up.
        try {
            m_doc.SaveUsers();
        } catch (const FileError&) {
        }
    }
    // From here on the program ends whatever else fails.
    m_tray->Remove();
    // The window's settings are no part of the book: a failure to save them
    // is reported, and the program ends all the same.
    try {
        SavePlacement();
        m_list->SaveColumnWidths();
    } catch (const FileError& error) {
        ShowFileError(this, error);
    }
    // The image lists go last, after the list's column widths were read.
    m_tree->DeleteImageList();
    m_list->DeleteImageList();
    m_exited = true;
    return true;
}

void CMainFrame::OnExitRequest()
{
    // QCoreApplication::exec runs the outermost loop; any deeper one belongs
    // to a dialog, menu or drag that is still returning.
    constexpr int kApplicationLoopLevel = 1;
    // Recorded before the dialogs close, since closing the save-failure message is what lets
    // RunExitSteps look at this flag.
    m_exitDemandedMeanwhile = m_showingExitFailure;
    CloseMenusAndModalDialogs();
    if (QThread::currentThread()->loopLevel() > kApplicationLoopLevel) {
        // A zero timer tries again once the current nested loop has returned, until only the
        // application loop is left.
        QTimer::singleShot(0, this, &CMainFrame::OnExitRequest);
        return;
    }
    // close() leads to closeEvent and the exit steps.
    close();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (!RunExitSteps()) {
        // An ignored close keeps the window open with its data, so the user can retry.
        event->ignore();
        return;
    }
    event->accept();
    // The application loop ends with status 0 once the exit steps have run.
    QCoreApplication::exit(0);
}

}  // namespace kavel
