#pragma once

// What a pane asks of the window around it, besides the signals it emits.

#include <memory>

namespace kavel {

// A progress bar in the status bar for one long piece of work; it disappears
// with the object.
class ProgressReport {
public:
    virtual ~ProgressReport() = default;
    // 0 to 100.
    virtual void SetPos(int position) = 0;
};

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
