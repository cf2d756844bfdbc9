/*
 * Swaps standalone backslashes for '/' while still CP932, then converts to a native UTF-8 path.
 */
#include "platform/native_path.h"

#include "platform/cp932.h"

namespace kavel {

std::filesystem::path PathFromCp932(std::string_view cp932)
{
    return cp932::ToUtf8(cp932::ReplaceSingleByteChar(cp932, '\\', '/'));
}

}  // namespace kavel
