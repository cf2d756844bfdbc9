#include "storage/shell_ops.h"

#include "platform/cp932.h"
#include "platform/native_path.h"
#include "platform/shell.h"

namespace kavel {

void ShellOpen(const std::string& target)
{
    CurrentShell().Open(target);
}

void OpenTarget(const std::string& target)
{
    if (!target.empty())
        ShellOpen(PathFromCp932(target).string());
}

void OpenUrl(const std::string& url)
{
    if (url.find("http://") != std::string::npos && url.size() > 10)
        ShellOpen(cp932::ToUtf8(url));
}

void SendMail(const std::string& address, const std::string& displayName)
{
    if (address.find('@') == std::string::npos || address.size() <= 5)
        return;
    if (displayName.empty())
        ShellOpen(cp932::ToUtf8("mailto:" + address));
    else
        ShellOpen(cp932::ToUtf8("mailto:" + displayName + "<" + address + ">"));
}

}  // namespace kavel
