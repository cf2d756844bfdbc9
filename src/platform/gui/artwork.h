#pragma once

// Icons of the program's artwork, drawn at build time at the sizes the
// windows use. A size in between is scaled from the next larger drawing; a
// mode without a drawing of its own (disabled, active, selected) is made by
// the style from the normal one, as for any icon.

#include <QIcon>

#include <string_view>

namespace kavel {

// The icon of the artwork `name` (its SVG file's name without .svg); a null
// icon, with a warning, when there is no such artwork.
QIcon ArtworkIcon(std::string_view name);
// The same, drawn as the artwork `selectedName` while selected.
QIcon ArtworkIcon(std::string_view name, std::string_view selectedName);

}  // namespace kavel
