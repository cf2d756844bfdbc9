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
    delete m_bar;
    m_frame.StatusPane(m_pane)->clear();
}

bool CStatusProgress::Create(int pane, const char* label, int maxWidth)
{
    if (m_bar)
        return false;
    m_pane = pane;
    QLabel* paneLabel = m_frame.StatusPane(pane);
    paneLabel->setText(QString::fromUtf8(label != nullptr ? label : ""));
    m_bar = new QProgressBar;
    m_bar->setRange(0, 100);
    m_bar->setTextVisible(false);
    if (maxWidth > 0)
        m_bar->setMaximumWidth(maxWidth);
    m_frame.statusBar()->insertWidget(pane == 0 ? 1 : 2, m_bar);
    return true;
}

void CStatusProgress::SetPos(int position)
{
    if (!m_bar)
        return;
    m_bar->setValue(position);
    if (m_bar->isVisible())
        m_bar->repaint();
}

}  // namespace kavel
