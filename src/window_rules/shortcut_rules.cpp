/*
 * With no selection every button is off; otherwise up needs a row of 1 or more, and down needs a
 * row before the last.
 */
#include "window_rules/shortcut_rules.h"

namespace kavel {

ShortcutButtons ShortcutButtonStates(std::optional<int> firstSelected, int rows)
{
    if (!firstSelected)
        return {};
    return {.change = true, .remove = true, .up = *firstSelected >= 1, .down = *firstSelected < rows - 1};
}

}  // namespace kavel
