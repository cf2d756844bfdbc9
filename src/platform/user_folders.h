#pragma once

// The user's own folders as the freedesktop base-directory rules name them.
// Every answer is read from the environment when asked, without a trailing
// "/".

#include <filesystem>
#include <string>

namespace kavel {

// $HOME, or the account's home folder when it is unset.
std::filesystem::path HomeFolder();
// $XDG_DATA_HOME, or ~/.local/share when it is unset, empty or relative.
std::filesystem::path DataHome();
// $XDG_CONFIG_HOME, or ~/.config likewise.
std::filesystem::path ConfigHome();

// `path` without the separators at its end ("/" stays "/").
std::string WithoutTrailingSeparators(std::string path);

}  // namespace kavel
