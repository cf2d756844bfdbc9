#include "installer/path_text.h"

#include "platform/cp932.h"

#include <algorithm>

namespace kavel::setup {

std::size_t FindCharDbcs(std::string_view text, char ch)
{
    return cp932::FindSingleByteChar(text, ch);
}

bool IsInsideDbcsChar(std::string_view text, std::size_t pos)
{
    return cp932::IsTrailByteAt(text, pos);
}

std::string AddBackslash(std::string path)
{
    const bool endsInSeparator = !path.empty() && path.back() == '/' && !IsInsideDbcsChar(path, path.size() - 1);
    if (!endsInSeparator)
        path.push_back('/');
    return path;
}

std::string SafeFileName(std::string_view cp932)
{
    std::string name = cp932::ToUtf8(cp932);
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

}  // namespace kavel::setup
