#pragma once

// A progress bar in the main window's status bar for one long piece of work
// (a fill of the list, an export); it disappears with the object.

#include "views/pane_host.h"

#include <QPointer>
#include <QProgressBar>

namespace kavel {

class CMainFrame;

class CStatusProgress : public ProgressReport {
public:
    explicit CStatusProgress(CMainFrame& frame);
    ~CStatusProgress() override;
    CStatusProgress(const CStatusProgress&) = delete;
    CStatusProgress& operator=(const CStatusProgress&) = delete;

    // Shows the bar in status pane `pane` after `label`, at most `maxWidth`
    // pixels wide (0: no limit). False when it is already shown.
    bool Create(int pane, const char* label, int maxWidth);
    // 0 to 100.
    void SetPos(int position) override;

private:
    CMainFrame& m_frame;
    QPointer<QProgressBar> m_bar;
    int m_pane = 0;
};

}  // namespace kavel
