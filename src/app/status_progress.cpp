/*
 * Shows a progress bar inside one of the frame's status panes, after an optional label; the object
 * owns the bar, at most one per object, and its destruction removes the bar and clears the pane.
 */
#include "app/status_progress.h"

#include "app/main_frame.h"

#include <QLabel>
#include <QStatusBar>

namespace kavel {

CStatusProgress::CStatusProgress(CMainFrame& frame) : m_frame(frame) {}

CStatusProgress::~CStatusProgress()
{
    if (!m_bar)
        return;
    // The bar is a child of the pane's label and is deleted here, before the pane text is cleared.
    delete m_bar;
    m_frame.StatusPane(m_pane)->clear();
}

bool CStatusProgress::Create(int pane, const char* label, int maxWidth)
{
    // A second Create on the same object changes nothing and reports false.
    if (m_bar)
        return false;
    m_pane = pane;
    QLabel* paneLabel = m_frame.StatusPane(pane);
    const QString text = QString::fromUtf8(label != nullptr ? label : "");
    paneLabel->setText(text);
    // The bar takes the pane's own rectangle, after the label and a blank,
    // cut to the largest width.
    QRect area = paneLabel->contentsRect();
    if (!text.isEmpty())
        area.setLeft(area.left() + paneLabel->fontMetrics().horizontalAdvance(text + ' '));
    if (maxWidth > 0 && area.width() > maxWidth)
        area.setWidth(maxWidth);
    m_bar = new QProgressBar(paneLabel);
    // Positions given to SetPos are percentages from 0 to 100.
    m_bar->setRange(0, 100);
    m_bar->setTextVisible(false);
    m_bar->setGeometry(area);
    m_bar->show();
    return true;
}

void CStatusProgress::SetPos(int position)
{
    if (!m_bar)
        return;
    m_bar->setValue(position);
    // repaint draws the bar at once, even while the caller's work keeps the event loop from
    // running.
    if (m_bar->isVisible())
        m_bar->repaint();
}

}  // namespace kavel
