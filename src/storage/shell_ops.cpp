#include "storage/shell_ops.h"

#include "platform/cp932.h"
#include "platform/shell.h"

namespace kavel {

namespace {

void OpenCp932Url(const std::string& url)
{
    CurrentShell().Open(cp932::ToUtf8(url));
}

}  // namespace

void ShellOpen(const std::filesystem::path& file)
{
    CurrentShell().Open(file.native());
}

void OpenUrl(const std::string& url)
{
    if (url.find("http://") != std::string::npos && url.size() > 10)
        OpenCp932Url(url);
}

void SendMail(const std::string& address, const std::string& displayName)
{
    if (address.find('@') == std::string::npos || address.size() <= 5)
        return;
    if (displayName.empty())
        OpenCp932Url("mailto:" + address);
    else
        OpenCp932Url("mailto:" + displayName + "<" + address + ">");
}

}  // namespace kavel
