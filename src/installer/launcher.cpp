#include "installer/launcher.h"

#include "installer/messages.h"

#include <QProcess>
#include <QStringList>

namespace kavel::setup {

bool DetachedLauncher::Start(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& folder)
{
    QStringList list;
    for (const std::string& argument : arguments)
        list.append(FromNative(argument));
    return QProcess::startDetached(FromNative(program), list, FromNative(folder));
}

}  // namespace kavel::setup
