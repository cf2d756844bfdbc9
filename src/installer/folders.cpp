/*
 * Makes folders one level at a time and records each one it creates in g_createdFolders, so
 * RemoveEmptyFolders can take them away again on cancel. It also checks the folder typed on the
 * folder page. ValidateInstallFolder tidies the typed text with FolderFromTyped and refuses the
 * root, the home folder and relative paths. It then creates the folder as a test, removing it
 * again if this check alone made it and it is still empty. Last, it asks about low space, measured
 * with statvfs on the nearest existing level.
 */
#include "installer/folders.h"

#include "installer/messages.h"
#include "installer/path_text.h"
#include "installer/system_folders.h"

#include <QString>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <limits>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace kavel::setup {

namespace {

namespace fs = std::filesystem;

std::string WithoutFinalSeparator(const std::string& path)
{
    // "/" is kept whole, so "/" never becomes an empty string; "/a/b/" gives "/a/b".
    return path.size() > 1 && path.back() == '/' ? path.substr(0, path.size() - 1) : path;
}

fs::path Canonical(const fs::path& path)
{
    std::error_code error;
    fs::path canonical = fs::weakly_canonical(path, error);
    // weakly_canonical resolves links only for the part that exists; when it fails, the purely
    // lexical form is compared instead.
    if (error)
        canonical = path.lexically_normal();
    // "/home/u/" and "/home/u" are one folder.
    return canonical.has_filename() ? canonical : canonical.parent_path();
}

bool Exists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

bool IsEmptyFolder(const std::string& path)
{
    std::error_code error;
    // is_empty reports failure through `error`, so the final test refuses a folder whose emptiness
    // could not be read.
    return fs::is_directory(path, error) && fs::is_empty(path, error) && !error;
}

// statvfs needs a path that exists. Example: for "/a/b/c/" where only "/a" exists, the steps are
// "/a/b/c/" → "/a/b/" → "/a/". A name with no "/" ends empty and falls back to "/".
std::string NearestExistingFolder(std::string path)
{
    while (!path.empty() && !Exists(path)) {
        path = WithoutFinalSeparator(path);
        const std::size_t slash = path.rfind('/');
        path = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    }
    return path.empty() ? "/" : path;
}

constexpr std::uint64_t kLowSpaceLimit = 10'485'760;

// Caps at the maximum instead of wrapping, so a very large volume still counts as room enough
// rather than as nearly full.
std::uint64_t SaturatingProduct(std::uint64_t a, std::uint64_t b)
{
    if (a != 0 && b > std::numeric_limits<std::uint64_t>::max() / a)
        return std::numeric_limits<std::uint64_t>::max();
    return a * b;
}

}  // namespace

std::optional<DiskSpace> QueryDiskSpace(const fs::path& folder)
{
    struct statvfs info {};
    if (::statvfs(NearestExistingFolder(folder.native()).c_str(), &info) != 0)
        return std::nullopt;
    // f_bavail counts the blocks free to an unprivileged user, in units of f_frsize.
    return DiskSpace{info.f_bavail, info.f_frsize};
}

bool CreateOneFolder(SetupState& g, const fs::path& path)
{
    const std::string folder = WithoutFinalSeparator(path.native());
    if (folder == "/")
        return true;
    struct stat info {};
    // stat follows links, so a link to a folder counts as the folder.
    if (::stat(folder.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            return true;
        ShowError(g.g_pOwner, PathToQString(folder) + " - 同じ名前のファイルが既に存在するのでフォルダが作成できません。");
        return false;
    }
    // EEXIST here means the folder appeared after the stat check; it is accepted but not recorded
    // as made by this run.
    if (::mkdir(folder.c_str(), 0777) == 0) {
        // Recorded with a trailing "/", the same form as g_szInstallDir, so prefix tests against
        // the install folder match.
        g.g_createdFolders.push_back(folder + "/");
        return true;
    }
    if (errno != EEXIST) {
        ShowError(g.g_pOwner, PathToQString(folder) + " のフォルダ作成に失敗しました。");
        return false;
    }
    return true;
}

bool CreateFolderLevels(SetupState& g, const fs::path& folder)
{
    const std::string& path = folder.native();
    if (!path.starts_with('/'))
        return CreateOneFolder(g, path);
    // The search starts after the leading "/", and only parts ending in "/" are made: "/a/b/"
    // creates "/a/" then "/a/b/", while "/a/b" creates only "/a/".
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        if (!CreateOneFolder(g, path.substr(0, slash + 1)))
            return false;
    return true;
}

void RemoveEmptyFolders(std::vector<std::string> folders)
{
    // A folder is longer than the folder it lies in, so the longest go first.
    std::sort(folders.begin(), folders.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size() || (a.size() == b.size() && a < b); });
    // The tie-break on name makes equal strings neighbours, so unique drops every duplicate.
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    for (const std::string& folder : folders)
        ::rmdir(folder.c_str());
}

bool IsRootFolder(const fs::path& path)
{
    const fs::path canonical = Canonical(path);
    return canonical == fs::path("/") || canonical == Canonical(HomeFolder());
}

std::optional<unsigned> LowSpaceMegabytes(const std::optional<DiskSpace>& space)
{
    // Without a measurement the space counts as zero, so the question is asked with 0. Example:
    // 20,000 free blocks of 4,096 bytes give 2,000 × 4,096 = 8,192,000, below the limit.
    const std::uint64_t x = space ? SaturatingProduct(space->freeBlocks / 10, space->blockSize) : 0;
    if (x >= kLowSpaceLimit)
        return std::nullopt;
    // x is below the limit here, so the cast cannot overflow. 8,192,000 / 102 / 1024 gives 78.
    return static_cast<unsigned>(x / 102 / 1024);
}

std::string FolderFromTyped(std::string typed)
{
    while (!typed.empty() && (typed.back() == ' ' || typed.back() == '\t'))
        typed.pop_back();
    // Only "~" alone or before "/" is expanded; "~name" stays as typed and is then refused as
    // relative.
    if (typed == "~" || typed.starts_with("~/"))
        typed.replace(0, 1, HomeFolder().native());
    return AddBackslash(typed);
}

bool ValidateInstallFolder(SetupState& g, const std::string& typed)
{
    // Stored before any check, so a refused folder is still what initializePage shows when the
    // page is filled again.
    g.g_szInstallDir = FolderFromTyped(typed);
    const std::string& folder = g.g_szInstallDir;
    if (IsRootFolder(folder)) {
        ShowError(g.g_pOwner, "ルートディレクトリにはインストールできません。");
        return false;
    }
    if (!folder.starts_with('/')) {
        ShowError(g.g_pOwner, "「~/Soft」のように、「/」か「~」で始まる正しいパス名を指定してください。");
        return false;
    }
    // A folder the user already had stays, even empty; one made only for
    // this check goes again, so a cancelled wizard leaves none behind.
    const bool existed = Exists(folder);
    if (!CreateFolderLevels(g, folder))
        return false;
    if (!existed && IsEmptyFolder(folder))
        ::rmdir(folder.c_str());

    if (const auto megabytes = LowSpaceMegabytes(g.diskSpace(folder))) {
        const QString question = QString("指定されたフォルダのディスクの残り容量が %1メガバイトしかありません。かまわずにインストールしますか？").arg(*megabytes);
        // Any answer but Yes keeps the user on the folder page.
        if (ShowMessage(g.g_pOwner, question, ToQString(g.g_szTitle), MessageButtons::YesNo, MessageIcon::Question)
            != MessageAnswer::Yes)
            return false;
    }
    return true;
}

}  // namespace kavel::setup
