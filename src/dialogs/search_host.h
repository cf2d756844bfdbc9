#pragma once

// What the search dialog asks of the window that holds the search request
// and steps it across the groups.

#include <functional>
#include <optional>
#include <string>

namespace kavel {

class SearchHost {
public:
    virtual ~SearchHost() = default;
    // Sets the request for the next step; without a field number the field
    // of the previous request stays.
    virtual void SetSearchRequest(std::optional<int> field, std::string text, bool forward) = 0;
    // One step: the next match, in this group or the following ones.
    virtual void SearchAcrossGroups() = 0;
    // Suspends (true) or resumes the drawing of the window and its panes.
    virtual void LockPaneDrawing(bool lock) = 0;
    // Runs `work`, reporting a failure in a message box.
    virtual void RunGuarded(const std::function<void()>& work) = 0;
    // True while the quick filter narrows the list: the search then steps
    // through the rows shown only.
    virtual bool IsListFiltered() const = 0;
};

}  // namespace kavel
