#pragma once

// Where the help page lies and where the program's home page and support
// contact are: the one place for these addresses. They point at a reserved
// example domain until the project has its own.

#include <filesystem>

namespace kavel {

inline constexpr const char* kHomePageUrl = "https://kavel.example.org/";
inline constexpr const char* kContactMailto = "mailto:カヴェル サポート<support@kavel.example.org>";

// kavel.html in the program folder; where a package installed the program
// without it, the page its package put under share/doc, when there is one.
std::filesystem::path HelpPagePath();

}  // namespace kavel
