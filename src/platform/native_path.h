#pragma once

// Where CP932 text from the files becomes a file-system path: the one
// crossing from the files' encoding to the native (UTF-8) file names.

#include <filesystem>
#include <string_view>

namespace kavel {

// A name as the files write it (CP932, Windows backslashes) as a native path:
// every backslash that stands as a character of its own becomes "/" (the 0x5C
// that ends "ソ" or "表" stays part of its character) and the text becomes
// UTF-8. Bytes that do not decode become U+FFFD.
std::filesystem::path PathFromCp932(std::string_view cp932);

}  // namespace kavel
