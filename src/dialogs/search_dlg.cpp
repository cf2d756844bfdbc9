/*
 * Builds the modeless search dialog and turns each press of a find button into one search step run
 * by the SearchHost. The drop-down is filled from SearchTargets when the dialog is built. The
 * CP932 titles are kept in m_targets, so the chosen index leads back to a title, which
 * FindFieldNumber turns into the field for SetSearchRequest. Each step runs inside RunGuarded with
 * a wait cursor and the host's drawing locked. The quick-filter note is refreshed after each step
 * and whenever the dialog is activated.
 */
#include "dialogs/search_dlg.h"

#include "dialogs/numbered_control.h"
#include "dialogs/search_host.h"
#include "platform/cp932.h"
#include "platform/gui/cp932_input.h"
#include "platform/gui/dialog_frame.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/qt_text.h"
#include "platform/gui/ui_guards.h"
#include "window_rules/search_request.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kavel {

namespace {

constexpr int kMaxSearchTextBytes = 200;

// Keeps the window from drawing for the lifetime of the object.
class PaneDrawingLock {
public:
    // The drawing is locked in the constructor and unlocked in the destructor, so it resumes even
    // when the guarded work leaves by an exception.
    explicit PaneDrawingLock(SearchHost& host) : m_host(host) { m_host.LockPaneDrawing(true); }
    ~PaneDrawingLock() { m_host.LockPaneDrawing(false); }
    // Copying is forbidden, so a second copy could not unlock the drawing a second time.
    PaneDrawingLock(const PaneDrawingLock&) = delete;
    PaneDrawingLock& operator=(const PaneDrawingLock&) = delete;

private:
    SearchHost& m_host;
};

}  // namespace

CSearchDlg::CSearchDlg(SearchHost& host, QWidget* parent)
    : QDialog(parent, kDialogFrame),
      m_host(host),
      m_target(Numbered(new QComboBox, kTargetList)),
      m_text(Numbered(new QLineEdit, kTextEdit)),
      m_findNext(Numbered(new QPushButton("次を検索(&N)"), kFindNextButton)),
      m_findPrevious(Numbered(new QPushButton("前を検索(&B)"), kFindPreviousButton)),
      m_filteredNote(Numbered(new QLabel("絞り込み中の一覧から検索します。"), kFilteredNote))
{
    setWindowTitle("検索");
    // The dialog is non-modal, so the main window stays usable and its quick filter can change
    // while the dialog is open.
    setModal(false);
    // Holds the box to text CP932 can represent, within kMaxSearchTextBytes.
    LimitToCp932(m_text, kMaxSearchTextBytes);
    auto* close = Numbered(new QPushButton("閉じる(&C)"), kCloseButton);
    // Enter runs Find Next. The other buttons do not take the default when they get the focus.
    m_findNext->setDefault(true);
    m_findPrevious->setAutoDefault(false);
    close->setAutoDefault(false);
    connect(m_findNext, &QPushButton::clicked, this, &CSearchDlg::OnFindNext);
    connect(m_findPrevious, &QPushButton::clicked, this, &CSearchDlg::OnFindPrevious);
    // Close only accepts, which hides this non-modal dialog.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* targetLabel = new QLabel("検索対象(&S)：");
    targetLabel->setBuddy(m_target);
    auto* textLabel = new QLabel("検索文字(&S)：");
    textLabel->setBuddy(m_text);
    auto* form = new QFormLayout;
    form->addRow(targetLabel, m_target);
    form->addRow(textLabel, m_text);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_findNext);
    buttons->addWidget(m_findPrevious);
    buttons->addWidget(close);
    buttons->addStretch();
    auto* fields = new QVBoxLayout;
    fields->addLayout(form);
    fields->addWidget(m_filteredNote);
    fields->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);
    KeepDialogSize(*this);
    // The note is set once here, so it is right before the first activation event arrives.
    ShowWhetherFiltered();
    OnInitDialog();
    // The text is what a person types first.
    m_text->setFocus();
}

void CSearchDlg::OnInitDialog()
{
    m_targets = SearchTargets();
    for (const std::string& target : m_targets)
        m_target->addItem(ToQString(target));
    // With no targets the index is -1, and Find then stops at its index check.
    m_target->setCurrentIndex(m_targets.empty() ? -1 : 0);
    // Without a field to search in, a search could only repeat the last one.
    m_findNext->setEnabled(!m_targets.empty());
    m_findPrevious->setEnabled(!m_targets.empty());
}

void CSearchDlg::OnFindNext()
{
    Find(true);
}

void CSearchDlg::OnFindPrevious()
{
    Find(false);
}

void CSearchDlg::Find(bool forward)
{
    // The sex field is recognised by its CP932 title. Its text is turned into a code by
    // SexSearchCode and sent as decimal digits, so a code of 1 is sent as "1".
    static const std::string kSexTitle = cp932::Literal("性別");
    const std::string text = FromQString(m_text->text());
    // An empty text is refused before the target is looked at.
    if (text.empty()) {
        ShowMessage(this, forward ? "文字を入力してください" : "文字を入力してください。", "入力エラー",
                    MessageButtons::Ok, MessageIcon::Error);
        return;
    }
    const int index = m_target->currentIndex();
    // An index of -1 means the drop-down has no item, so there is nothing to search in.
    if (index < 0)
        return;
    const std::string& target = m_targets[static_cast<std::size_t>(index)];
    // The cursor is declared before the lock, so on leaving, drawing resumes first and the cursor
    // is restored after it.
    m_host.RunGuarded([&] {
        WaitCursor wait;
        PaneDrawingLock lock(m_host);
        m_host.SetSearchRequest(FindFieldNumber(target),
                                target == kSexTitle ? std::to_string(SexSearchCode(text)) : text, forward);
        m_host.SearchAcrossGroups();
    });
    // The filter state is read again after the step, so the note matches the host's state at that
    // moment.
    ShowWhetherFiltered();
}

void CSearchDlg::ShowWhetherFiltered()
{
    m_filteredNote->setVisible(m_host.IsListFiltered());
}

bool CSearchDlg::event(QEvent* event)
{
    // The filter is typed in the main window: the dialog looks again when
    // the user comes back to it.
    if (event->type() == QEvent::WindowActivate)
        ShowWhetherFiltered();
    // The event is passed on, so activation is still handled as usual.
    return QDialog::event(event);
}

}  // namespace kavel
