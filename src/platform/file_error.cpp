/*
 * Turns errno values into the reason texts that FileError carries, and sets up the process so that
 * an oversized write fails as an error that can be reported this way.
 */
#include "file_error.h"

#include <cerrno>
#include <csignal>
#include <cstring>

namespace kavel {

std::string ErrnoText(int error)
{
    switch (error) {
    case EROFS:
        return "ファイルは読み取り専用です。";
    case ENOSPC:
    case EDQUOT:
        return "ディスクの空き領域が足りません。";
    case EFBIG:
        return "ファイルが大きすぎます。";
    case EACCES:
    case EPERM:
        return "アクセスが拒否されました。";
    case ENOENT:
        return "ファイルまたはフォルダーが見つかりません。";
    case ENAMETOOLONG:
        return "ファイル名が長すぎます。";
    case EISDIR:
        return "同じ名前のフォルダーがあります。";
    case ENOTDIR:
        return "パスの途中にフォルダーではないファイルがあります。";
    case EIO:
        return "ディスクの読み書きに失敗しました。";
    case EMFILE:
    case ENFILE:
        return "開いているファイルが多すぎます。";
    default:
        // Any other errno falls back to the C library's own message.
        return std::strerror(error);
    }
}

void TreatFileSizeLimitAsError()
{
    // With SIGXFSZ ignored, write returns EFBIG, which reaches ErrnoText like any other failure.
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace kavel
