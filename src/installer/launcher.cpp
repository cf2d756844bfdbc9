#include "installer/launcher.h"

#include <QProcess>
#include <QStringList>

namespace kavel::setup {

namespace {

Launcher*& InstalledLauncher()
{
    static DetachedLauncher detached;
    static Launcher* launcher = &detached;
    return launcher;
}

QString Native(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

bool DetachedLauncher::Start(const std::string& program, const std::vector<std::string>& arguments,
                             const std::string& folder)
{
    QStringList list;
    for (const std::string& argument : arguments)
        list.append(Native(argument));
    return QProcess::startDetached(Native(program), list, Native(folder));
}

Launcher& CurrentLauncher()
{
    return *InstalledLauncher();
}

ScopedLauncher::ScopedLauncher(Launcher& launcher) : m_previous(InstalledLauncher())
{
    InstalledLauncher() = &launcher;
}

ScopedLauncher::~ScopedLauncher()
{
    InstalledLauncher() = m_previous;
}

}  // namespace kavel::setup
