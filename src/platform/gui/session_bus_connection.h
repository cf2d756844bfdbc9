#pragma once

// Qt's connection to the D-Bus session bus, made before the first widget asks
// for it: the menu bar looks for a global menu there, accessibility for its
// own bus, the tray icon for a status notifier host.

#include <functional>
#include <string>

namespace kavel {

// When no session bus can be found, settles Qt's session connection on none
// instead of letting libdbus launch a new, empty bus: nobody would be on it,
// so no global menu, accessibility bus or tray host goes missing. The
// environment is left as it was, so programs started later look for a bus as
// they would have. `ownedOnDisplay` tells whether dbus-launch's X selection
// has an owner. True when the connection was settled on none.
bool ConnectSessionBusWithoutLaunching(const std::function<bool(const std::string& selection)>& ownedOnDisplay);

// The same, asking the application's X display; elsewhere (another platform,
// no display) Qt connects as it always does.
bool ConnectSessionBusWithoutLaunching();

}  // namespace kavel
