/*
 * Removes an installation in order: [Reg] keys, the listed files from the last entry back to the
 * setup program, the install folder asked file by file, then the uninstall key, removal entry,
 * shortcuts and empty folders. Files and folders are reached through descriptors with O_NOFOLLOW
 * and unlinkat, so a link met inside is removed as a link. Failures are shown in boxes owned by
 * g_pOwner; Cancel or a failed subfolder stops a folder walk, and a failure on entry 1 ends
 * RemoveInstallation.
 */
#include "installer/removal.h"

#include "installer/file_copy.h"
#include "installer/folders.h"
#include "installer/install_steps.h"
#include "installer/launcher.h"
#include "installer/messages.h"
#include "installer/path_text.h"
#include "installer/registry_store.h"
#include "installer/settings.h"
#include "installer/shortcuts.h"
#include "installer/system_folders.h"
#include "platform/cp932.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kavel::setup {

namespace {

// Folders are walked through descriptors, entry by entry relative to the
// folder that was opened, so a folder replaced by a link while the removal
// runs cannot lead it anywhere else.
enum class Outcome { AllDeleted, SomeLeft, Stopped };

// Lists through a duplicate because closedir closes the descriptor fdopendir was given; `folderFd`
// stays open. An unlistable folder yields no names. Names are sorted by byte value, which fixes
// the order of the questions.
std::vector<std::string> SortedNames(int folderFd)
{
    std::vector<std::string> names;
    const int listFd = ::dup(folderFd);
    DIR* folder = listFd < 0 ? nullptr : ::fdopendir(listFd);
    if (folder == nullptr) {
        if (listFd >= 0)
            ::close(listFd);
        return names;
    }
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    ::closedir(folder);
    std::sort(names.begin(), names.end());
    return names;
}

// Always false, so a caller can return its result as the failure.
bool ReportUndeletable(const SetupState& g, const std::string& path)
{
    ShowError(g.g_pOwner, PathToQString(path) + "の削除に失敗しました。このファイルをスキップして処理を続行します。");
    return false;
}

// A stat failing with ENOENT means the file is already gone; other stat failures still try the
// unlink. A file IsBeingExecutedAt reports is never unlinked, and an unlink finding the name gone
// also counts as deleted.
bool DeleteOneFileAt(const SetupState& g, int folderFd, const char* name, const std::string& shownPath)
{
    struct stat info {};
    if (::fstatat(folderFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT)
        return true;
    if (!IsBeingExecutedAt(folderFd, name) && (::unlinkat(folderFd, name, 0) == 0 || errno == ENOENT))
        return true;
    return ReportUndeletable(g, shownPath);
}

// The help system's index files: the name goes on after its first period
// with "gid", in any case.
bool IsHelpIndex(std::string_view name)
{
    // Example: "HELP.GID" and "manual.Gid" match; "readme.txt" and a name with no period do not.
    // Only the three bytes after the first single-byte period are compared.
    const std::size_t period = cp932::FindSingleByteChar(name, '.');
    return period != std::string_view::npos && cp932::FoldAsciiCase(name.substr(period + 1, 3)) == "gid";
}

MessageAnswer AskToDelete(const SetupState& g, const std::string& path)
{
    // No is the default button.
    return ShowMessage(g.g_pOwner, PathToQString(path) + " - このファイルを削除してもいいですか？", ToQString(g.g_szTitle),
                       MessageButtons::YesNoCancel, MessageIcon::Question, MessageAnswer::No);
}

bool DeleteTreeAt(const SetupState& g, int parentFd, const char* name, const std::string& shownFolder);

Outcome DeleteContents(const SetupState& g, int folderFd, const std::string& shownFolder)
{
    Outcome outcome = Outcome::AllDeleted;
    for (const std::string& name : SortedNames(folderFd)) {
        struct stat info {};
        // An entry that cannot be examined, such as one removed meanwhile, is passed over.
        if (::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        const std::string path = shownFolder + name;
        // The stat does not follow links, so only a real folder is entered; a link to a folder is
        // removed as a file.
        if (S_ISDIR(info.st_mode)) {
            // Any false from the subfolder ends this whole walk as Stopped.
            if (!DeleteTreeAt(g, folderFd, name.c_str(), path + "/"))
                return Outcome::Stopped;
            continue;
        }
        // Help-index files are deleted without a question; for the others only Yes goes on to
        // deletion and Cancel stops the walk.
        if (!IsHelpIndex(name)) {
            const MessageAnswer answer = AskToDelete(g, path);
            if (answer == MessageAnswer::Cancel)
                return Outcome::Stopped;
            if (answer != MessageAnswer::Yes)
                continue;
        }
        // The failure was already reported; the walk goes on but ends as SomeLeft.
        if (!DeleteOneFileAt(g, folderFd, name.c_str(), path))
            outcome = Outcome::SomeLeft;
    }
    return outcome;
}

bool DeleteTreeAt(const SetupState& g, int parentFd, const char* name, const std::string& shownFolder)
{
    // O_NOFOLLOW keeps a link in place of the folder from being entered; a folder that cannot be
    // opened leaves AllDeleted and the removal below decides.
    const int folderFd = ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    Outcome outcome = Outcome::AllDeleted;
    if (folderFd >= 0) {
        outcome = DeleteContents(g, folderFd, shownFolder);
        ::close(folderFd);
    }
    if (outcome == Outcome::Stopped)
        return false;
    // Tried even when files remained; a folder already gone counts as removed.
    if (::unlinkat(parentFd, name, AT_REMOVEDIR) != 0 && errno != ENOENT) {
        ShowError(g.g_pOwner, PathToQString(shownFolder) + " - ディレクトリの削除に失敗しました");
        return false;
    }
    return outcome == Outcome::AllDeleted;
}

// The sub-folder `name` of the folder `folderFd`, which it closes; -1 with
// errno set when `name` is missing, no folder or a link.
int EnterSubFolder(int folderFd, const std::string& name)
{
    const int subFolderFd = ::openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // errno is saved around close so the caller sees the openat error.
    const int error = errno;
    ::close(folderFd);
    errno = error;
    return subFolderFd;
}

// Deletes the file of the entry resolved last. The folders between its base
// folder and the file are entered without following links: a listed file
// below a folder that is a link is not there, and nothing is looked for
// where the link leads.
bool DeleteEntryFile(const SetupState& g)
{
    const std::string& path = g.g_szEntryTarget;
    std::size_t nameStart = g.g_nEntryBaseEnd;
    // Example: with target "/opt/Kavel/doc/a.txt" and the base ending after "/opt/Kavel/", the
    // base is opened following links, "doc" is entered through EnterSubFolder and "a.txt" is
    // deleted in it.
    int folderFd = ::open(path.substr(0, nameStart).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (std::size_t slash = path.find('/', nameStart); folderFd >= 0 && slash != std::string::npos;
         slash = path.find('/', nameStart)) {
        folderFd = EnterSubFolder(folderFd, path.substr(nameStart, slash - nameStart));
        nameStart = slash + 1;
    }
    if (folderFd < 0)
        return errno == ENOENT || errno == ENOTDIR || errno == ELOOP || ReportUndeletable(g, path);
    const bool deleted = DeleteOneFileAt(g, folderFd, path.c_str() + nameStart, path);
    ::close(folderFd);
    return deleted;
}

void ReportRemovalNotStarted()
{
    ShowError(nullptr, "アンインストール用プログラムの起動に失敗しました。手動で削除してください。");
}

void DeleteRegistryEntries(SetupState& g)
{
    // Reads [Reg] 1, 2, ... and stops at the first missing or empty number; a value
    // ParseRegistryKey rejects is reported and the next is tried.
    for (int i = 1;; ++i) {
        const std::string value = ReadSetting(g, "Reg", std::to_string(i));
        if (value.empty())
            return;
        if (const auto key = ParseRegistryKey(value))
            DeleteRegTree(key->root, key->subkey);
        else
            ShowError(g.g_pOwner, "Regセクションがおかしいです。");
    }
}

}  // namespace

bool DeleteOneFile(const SetupState& g, const std::string& path)
{
    // AT_FDCWD: a relative path is taken from the current folder, an absolute one as it stands.
    return DeleteOneFileAt(g, AT_FDCWD, path.c_str(), path);
}

bool DeleteFolderTree(const SetupState& g, const std::string& folder)
{
    return DeleteTreeAt(g, AT_FDCWD, folder.c_str(), folder);
}

bool RemoveInstallation(SetupState& g)
{
    bool result = true;
    // Taken before anything is deleted and put into g_createdFolders only at the end, just before
    // RemoveInstallerFolders reads it.
    std::vector<std::string> recorded = RecordedFolders(g);
    DeleteRegistryEntries(g);
    // From the last [Install] entry down to 0 (the settings file) and -1 (the setup program);
    // ResolveFileEntry gives false for an entry placed in the system directory, so such files are
    // kept.
    for (int i = g.g_nFileCount; i >= -1; --i) {
        if (!ResolveFileEntry(g, i))
            continue;
        if (DeleteEntryFile(g))
            continue;
        result = false;
        if (i == 1) {
            ShowError(g.g_pOwner, PathToQString(g.g_szEntryTarget) + " の削除に失敗しました。" + ToQString(g.g_szTitle)
                                      + "を終了して、もう一度アンインストールをやり直してください。");
            return false;
        }
    }
    if (!DeleteFolderTree(g, g.g_szInstallDir))
        result = false;
    DeleteRegTree(RegistryRoot::LocalMachine, std::string(kUninstallKey) + g.g_szFolder);
    MakeRemovalEntry(g, true);
    for (const int kind : {kStartMenu, kDesktopShortcut, kStartupShortcut})
        MakeShortcuts(g, kind, true);
    g.g_createdFolders = std::move(recorded);
    RemoveInstallerFolders(g);
    return result;
}

void RemoveInstallerFolders(const SetupState& g)
{
    std::vector<std::string> folders = g.g_createdFolders;
    const std::filesystem::path system = SystemDirectory();
    // The system directory, where the removal copy lies, and its parent are added with a trailing
    // "/".
    folders.push_back(AddBackslash(system.native()));
    folders.push_back(AddBackslash(system.parent_path().native()));
    RemoveEmptyFolders(std::move(folders));
}

QString RemovalResultText(const SetupState& g, bool removed)
{
    if (removed)
        return ToQString(g.g_szTitle) + "は正常に削除されました。";
    return PathToQString(g.g_szInstallDir) + " にはまだファイルが残っています。後で削除してください。";
}

std::optional<std::string> PrepareRemoval(SetupState& g, const std::string& selfPath)
{
    QString question = ToQString(g.g_szTitle) + "を削除します。";
    if (g.g_bResident)
        question += "まだ常駐している場合は、今すぐ終了させてからOKボタンを押してください。";
    if (ShowMessage(nullptr, question, ToQString(g.g_szTitle), MessageButtons::OkCancel, MessageIcon::Information)
        != MessageAnswer::Ok)
        return std::nullopt;
    const std::string systemFolder = AddBackslash(SystemDirectory().native());
    const std::string copy = systemFolder + g.g_szSelfName;
    // The copy counts only when CreateFolderLevels succeeds and CopyFileReplacing gives Copied;
    // anything else is reported as a removal that could not start.
    if (CreateFolderLevels(g, systemFolder) && CopyFileReplacing(selfPath, copy) == CopyResult::Copied)
        return copy;
    ReportRemovalNotStarted();
    return std::nullopt;
}

void StartRemoval(const std::string& copy, const std::string& selfPath)
{
    const std::filesystem::path folder = std::filesystem::path(copy).parent_path();
    // Joined by JoinArguments these give "x <selfPath>", which ParseCommandLine reads as Remove
    // with selfPath; the copy's own folder is the working folder.
    if (!CurrentLauncher().Start(copy, {"x", selfPath}, AddBackslash(folder.native())))
        ReportRemovalNotStarted();
}

}  // namespace kavel::setup
