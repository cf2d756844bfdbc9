#include "views/list_pane.h"

#include "views/right_view.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kavel {

namespace {

// The keys with which the filter box hands the focus to the list. Tab is
// also the window's key for the next pane, which would skip the list.
bool GoesToTheList(const QKeyEvent& event)
{
    if (event.modifiers() != Qt::NoModifier && event.modifiers() != Qt::KeypadModifier)
        return false;
    switch (event.key()) {
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    default:
        return false;
    }
}

}  // namespace

CListPane::CListPane(CKavelDoc& doc, PaneHost& host, QWidget* parent)
    : QWidget(parent), m_filterBox(new QLineEdit), m_list(new CRightView(doc, host))
{
    m_filterBox->setObjectName("quickFilter");
    m_filterBox->setPlaceholderText("絞り込み (Ctrl+K)");
    // The clear button shows only over some text, and making it costs the
    // start a look-up of the style's artwork: it comes with the first text.
    connect(
        m_filterBox, &QLineEdit::textChanged, m_filterBox, [box = m_filterBox] { box->setClearButtonEnabled(true); },
        Qt::SingleShotConnection);
    m_filterBox->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_filterBox);
    layout->addWidget(m_list, 1);

    connect(m_filterBox, &QLineEdit::textChanged, m_list, &CRightView::SetFilterText);
    connect(m_list, &CRightView::filterRequested, this, &CListPane::FocusFilterBox);
    auto* focusBox = new QAction(this);
    focusBox->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    focusBox->setShortcutContext(Qt::WindowShortcut);
    connect(focusBox, &QAction::triggered, this, &CListPane::FocusFilterBox);
    addAction(focusBox);
}

void CListPane::FocusFilterBox()
{
    m_filterBox->setFocus(Qt::ShortcutFocusReason);
    m_filterBox->selectAll();
}

bool CListPane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_filterBox)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn)
        m_list->PrepareFilter();
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (!GoesToTheList(key))
        return false;
    // Claimed before any shortcut of the window, then handled as a key.
    event->accept();
    if (event->type() == QEvent::KeyPress) {
        if (key.key() == Qt::Key_Escape)
            m_filterBox->clear();
        m_list->setFocus(Qt::TabFocusReason);
    }
    return true;
}

}  // namespace kavel
