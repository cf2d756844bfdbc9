#include "installer/shortcuts.h"

#include "installer/folders.h"
#include "installer/path_text.h"
#include "installer/registry_store.h"
#include "installer/settings.h"
#include "platform/cp932.h"
#include "platform/file_error.h"
#include "platform/file_io.h"

#include <array>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

namespace kavel::setup {

namespace {

constexpr std::array<std::string_view, 3> kShellFolderValues = {"Programs", "Desktop", "Startup"};
constexpr std::string_view kExtension = ".desktop";
// Menus sort entries by these: the address book among office programs, its
// removal with the settings that install and remove software.
constexpr std::string_view kProgramCategories = "Office;ContactManagement;";
constexpr std::string_view kRemovalCategories = "Settings;PackageManager;";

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
    entry.categories = target == g.g_szInstallDir + g.g_szSelfName ? kRemovalCategories : kProgramCategories;
    WriteDesktopFile(folder + SafeFileName(name) + std::string(kExtension), entry);
}

// The folder of the kind's entries; for the menu with [Group] entries the
// folder named Title inside it.
std::string ShortcutFolder(const SetupState& g, int kind)
{
    const std::string folder = AddBackslash(
        ReadRegistryValue(RegistryRoot::CurrentUser, kShellFoldersKey, kShellFolderValues.at(static_cast<std::size_t>(kind))));
    if (kind == kStartMenu && g.g_nGroupCount > 0)
        return AddBackslash(folder + SafeFileName(g.g_szTitle));
    return folder;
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

// GLib looks for an entry's program under the Exec text of its path, with
// "%" still doubled, does not find it and leaves the entry out of the menu.
// env, found in PATH, then starts the program from its path as launched; it
// would take a path with "=" for a variable, so such a path stays as it is.
bool NeedsStarter(std::string_view program)
{
    return program.find('%') != std::string_view::npos && program.find('=') == std::string_view::npos;
}

}  // namespace

std::vector<std::string> SplitArguments(std::string_view text)
{
    std::vector<std::string> arguments;
    std::string argument;
    bool started = false;
    bool quoted = false;
    // No trail byte of CP932 is a blank or a double quote, so bytes will do.
    for (const char ch : text) {
        if (ch == '"') {
            quoted = !quoted;
            started = true;
        } else if ((ch == ' ' || ch == '\t') && !quoted) {
            if (started)
                arguments.push_back(std::exchange(argument, {}));
            started = false;
        } else {
            argument.push_back(ch);
            started = true;
        }
    }
    if (started)
        arguments.push_back(std::move(argument));
    return arguments;
}

std::string DesktopEntryText(const DesktopEntry& entry)
{
    std::string exec;
    if (!IsExecutableFile(entry.target))
        exec = "xdg-open ";
    else if (NeedsStarter(entry.target))
        exec = "env ";
    exec.append(ExecArgument(entry.target));
    for (const std::string& argument : entry.arguments)
        exec.append(" ").append(ExecArgument(argument));

    std::string text = "[Desktop Entry]\nType=Application\n";
    text.append("Name=").append(EscapedValue(entry.name)).append("\n");
    text.append("Exec=").append(EscapedValue(exec)).append("\n");
    text.append("Path=").append(EscapedValue(entry.folder)).append("\n");
    if (!entry.icon.empty())
        text.append("Icon=").append(EscapedValue(entry.icon)).append("\n");
    if (!entry.categories.empty())
        text.append("Categories=").append(entry.categories).append("\n");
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
    const std::string folder = ShortcutFolder(g, kind);
    if (kind == kStartMenu && g.g_nGroupCount > 0) {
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

void MakeRemovalEntry(SetupState& g, bool remove)
{
    const std::string folder = ShortcutFolder(g, kStartMenu);
    const std::string name = g.g_szTitle + cp932::Literal("の削除");
    if (remove) {
        ::unlink((folder + SafeFileName(name) + std::string(kExtension)).c_str());
        return;
    }
    if (CreateFolderLevels(g, folder))
        WriteShortcut(g, folder, name, g.g_szInstallDir + g.g_szSelfName, "/r");
}

}  // namespace kavel::setup
