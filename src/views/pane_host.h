#pragma once

// What a pane asks of the window around it, besides the signals it emits.

#include "platform/progress_report.h"

#include <memory>

namespace kavel {

class PaneHost {
public:
    virtual ~PaneHost() = default;
    // Shows a bar in status pane `pane` after `label`, at most `maxWidth`
    // pixels wide (0: no limit).
    virtual std::unique_ptr<ProgressReport> StartProgress(int pane, const char* label, int maxWidth) = 0;
    // Opens the user editor on the first selected person of the list.
    virtual void EditSelectedPerson() = 0;
};

}  // namespace kavel
