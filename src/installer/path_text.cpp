#include "installer/path_text.h"

#include "platform/cp932.h"

#include <algorithm>

namespace kavel::setup {

// "/" (0x2F) is never the second byte of a double-byte character, so the
// last byte alone tells.
std::string AddBackslash(std::string path)
{
    if (path.empty() || path.back() != '/')
        path.push_back('/');
    return path;
}

namespace {

// Calls `visit` with every "/"-separated segment of `path`, empty ones
// included; stops and gives false as soon as `visit` does.
template <typename Visit>
bool EverySegment(std::string_view path, Visit visit)
{
    for (;;) {
        const std::size_t slash = path.find('/');
        if (!visit(path.substr(0, slash)))
            return false;
        if (slash == std::string_view::npos)
            return true;
        path.remove_prefix(slash + 1);
    }
}

std::string_view LastSegment(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

NameFault FaultOfRelativeName(std::string_view relative)
{
    if (relative.starts_with('/'))
        return NameFault::Absolute;
    if (!EverySegment(relative, [](std::string_view segment) { return segment != ".."; }))
        return NameFault::LeadsUp;
    const std::string_view last = LastSegment(relative);
    return last.empty() || last == "." ? NameFault::NoFileName : NameFault::None;
}

bool IsPlainFolderName(std::string_view relative)
{
    return EverySegment(relative, [](std::string_view segment) { return segment != "." && segment != ".."; });
}

std::string SafeFileName(std::string_view cp932)
{
    std::string name = cp932::ToUtf8(cp932);
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

}  // namespace kavel::setup
