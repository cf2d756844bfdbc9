#pragma once

// Tells a file that holds no contacts by what it looks like, so that the
// user learns what was chosen instead of reading that a CSV header does not
// match: a calendar, a picture, an archive or office document, a PDF, UTF-16
// text without a BOM, or binary data.

#include <optional>
#include <string>
#include <string_view>

namespace kavel::interchange {

// A Japanese message naming what `bytes` (the whole file, which is no vCard)
// is, or nothing when it may be CSV text.
std::optional<std::string> ForeignFileMessage(std::string_view bytes);

}  // namespace kavel::interchange
