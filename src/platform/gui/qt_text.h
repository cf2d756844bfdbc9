#pragma once

// CP932 text and native paths as Qt shows them; bytes that do not decode
// become U+FFFD.

#include <QString>

#include <filesystem>
#include <string_view>

namespace kavel {

// Never throws: text that cannot be converted is shown with U+FFFD.
QString ToQString(std::string_view cp932);

// A native (UTF-8) path as the user reads it.
QString PathToQString(const std::filesystem::path& path);

}  // namespace kavel
