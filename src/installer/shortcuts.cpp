#include "installer/shortcuts.h"

#include "installer/folders.h"
#include "installer/path_text.h"
#include "installer/registry_store.h"
#include "installer/settings.h"
#include "platform/cp932.h"
#include "platform/file_error.h"
#include "platform/file_io.h"

#include <array>
#include <sys/stat.h>
#include <unistd.h>

namespace kavel::setup {

namespace {

constexpr std::array<std::string_view, 3> kShellFolderValues = {"Programs", "Desktop", "Startup"};
constexpr std::string_view kExtension = ".desktop";

// The escapes of the desktop-entry string type; a leading space would be
// trimmed by readers.
std::string EscapedValue(std::string_view value)
{
    std::string escaped;
    for (const char ch : value) {
        switch (ch) {
        case '\\': escaped.append("\\\\"); break;
        case '\n': escaped.append("\\n"); break;
        case '\t': escaped.append("\\t"); break;
        case '\r': escaped.append("\\r"); break;
        case ' ':
            escaped.append(escaped.empty() ? "\\s" : " ");
            break;
        default: escaped.push_back(ch);
        }
    }
    return escaped;
}

// One Exec argument: quoted when it holds a character the Exec syntax
// reserves, and "%" doubled so it is never a field code.
std::string ExecArgument(std::string_view argument)
{
    constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
    const bool quote = argument.empty() || argument.find_first_of(kReserved) != std::string_view::npos;
    std::string text = quote ? "\"" : "";
    for (const char ch : argument) {
        if (quote && (ch == '"' || ch == '`' || ch == '$' || ch == '\\'))
            text.push_back('\\');
        text.push_back(ch);
        if (ch == '%')
            text.push_back('%');
    }
    if (quote)
        text.push_back('"');
    return text;
}

bool IsExecutableFile(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && (info.st_mode & S_IXUSR) != 0;
}

std::vector<std::string> SplitArguments(std::string_view text)
{
    std::vector<std::string> arguments;
    while (!text.empty()) {
        const std::size_t start = text.find_first_not_of(' ');
        if (start == std::string_view::npos)
            break;
        text.remove_prefix(start);
        const std::size_t end = text.find(' ');
        arguments.emplace_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end);
    }
    return arguments;
}

// Desktops launch an entry from the desktop folder only when the file is
// executable; elsewhere the mode does no harm.
void WriteDesktopFile(const std::string& path, const DesktopEntry& entry)
{
    try {
        ReplaceFileAtomically(path, DesktopEntryText(entry));
        ::chmod(path.c_str(), 0755);
    } catch (const FileError&) {
    }
}

void WriteShortcut(const SetupState& g, const std::string& folder, std::string_view name,
                   const std::string& target, std::string_view arguments)
{
    DesktopEntry entry;
    entry.name = cp932::ToUtf8(name);
    entry.target = target;
    for (std::string& argument : SplitArguments(arguments))
        entry.arguments.push_back(cp932::ToUtf8(argument));
    entry.folder = g.g_szInstallDir;
    entry.icon = IconBeside(target);
    WriteDesktopFile(folder + SafeFileName(name) + std::string(kExtension), entry);
}

// Only the entries this installation made go, so a folder of the same name
// that holds other files keeps them, and the folder itself stays.
void RemoveGroupShortcuts(SetupState& g, const std::string& folder)
{
    for (int i = 1; i <= g.g_nGroupCount; ++i) {
        ResolveGroupEntry(g, i);
        ::unlink((folder + SafeFileName(g.g_szEntryValue) + std::string(kExtension)).c_str());
    }
    ::rmdir(folder.c_str());
}

}  // namespace

std::string DesktopEntryText(const DesktopEntry& entry)
{
    std::string exec;
    if (!IsExecutableFile(entry.target))
        exec = "xdg-open ";
    exec.append(ExecArgument(entry.target));
    for (const std::string& argument : entry.arguments)
        exec.append(" ").append(ExecArgument(argument));

    std::string text = "[Desktop Entry]\nType=Application\n";
    text.append("Name=").append(EscapedValue(entry.name)).append("\n");
    text.append("Comment=").append(EscapedValue(entry.name)).append("\n");
    text.append("Exec=").append(EscapedValue(exec)).append("\n");
    text.append("Path=").append(EscapedValue(entry.folder)).append("\n");
    if (!entry.icon.empty())
        text.append("Icon=").append(EscapedValue(entry.icon)).append("\n");
    return text;
}

std::string IconBeside(const std::string& target)
{
    const std::size_t slash = target.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = target.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot > nameStart;
    std::string icon = target.substr(0, hasExtension ? dot : target.size()) + ".png";
    struct stat info {};
    return ::stat(icon.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? icon : std::string();
}

void MakeShortcuts(SetupState& g, int kind, bool remove)
{
    std::string folder = AddBackslash(
        ReadRegistryValue(RegistryRoot::CurrentUser, kShellFoldersKey, kShellFolderValues.at(static_cast<std::size_t>(kind))));
    if (kind == kStartMenu && g.g_nGroupCount > 0) {
        folder = AddBackslash(folder + SafeFileName(g.g_szTitle));
        if (remove) {
            RemoveGroupShortcuts(g, folder);
            return;
        }
        if (!CreateFolderLevels(g, folder))
            return;
        for (int i = 1; i <= g.g_nGroupCount; ++i) {
            ResolveGroupEntry(g, i);
            WriteShortcut(g, folder, g.g_szEntryValue, g.g_szEntryTarget, g.g_szEntryArguments);
        }
        return;
    }
    const std::string single = folder + SafeFileName(g.g_szTitle) + std::string(kExtension);
    if (remove) {
        ::unlink(single.c_str());
        return;
    }
    if (!CreateFolderLevels(g, folder))
        return;
    ResolveFileEntry(g, 1);
    WriteShortcut(g, folder, g.g_szTitle, g.g_szEntryTarget, {});
}

}  // namespace kavel::setup
