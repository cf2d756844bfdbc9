#pragma once

// A progress indicator for one long piece of work (a fill of the list, an
// export); it disappears with the object.

namespace kavel {

class ProgressReport {
public:
    virtual ~ProgressReport() = default;
    // 0 to 100.
    virtual void SetPos(int position) = 0;
};

}  // namespace kavel
