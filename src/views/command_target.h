#pragma once

namespace kavel {

// A pane that sees commands before the main window does.
class CommandTarget {
public:
    virtual ~CommandTarget() = default;
    // True when the pane handled `command`.
    virtual bool OnCommand(int command) = 0;
};

}  // namespace kavel
