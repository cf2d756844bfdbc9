/*
 * Forwards each start to StartDetached with the program, its argument vector and working folder,
 * returning its result.
 */
#include "installer/launcher.h"

#include "platform/detached_process.h"

namespace kavel::setup {

bool DetachedLauncher::Start(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                             const std::filesystem::path& folder)
{
    return StartDetached(program, arguments, folder);
}

}  // namespace kavel::setup
