#pragma once

// CP932 text as Qt shows it; bytes that do not decode become U+FFFD.

#include <QString>

#include <string_view>

namespace kavel {

// Never throws: text that cannot be converted is shown with U+FFFD.
QString ToQString(std::string_view cp932);

}  // namespace kavel
