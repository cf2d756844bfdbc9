/*
 * Scans the arguments for the data-folder option in either of its two forms, makes its value an
 * absolute path, and stops with a usage message when the value is empty.
 */
#include "app/command_line.h"

namespace kavel {

namespace {

constexpr std::string_view kDataFolderOption = "--data-folder";

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> arguments)
{
    CommandLine result;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view folder;
        if (arguments[i] == kDataFolderOption) {
            if (i + 1 < arguments.size())
                folder = arguments[++i];
        } else if (arguments[i].starts_with(kDataFolderOption) && arguments[i][kDataFolderOption.size()] == '=') {
            // An exact match took the first branch, so this argument is longer than the option and
            // the index checked above is in range. "--data-folder-x" fails the '=' test and is
            // skipped.
            folder = arguments[i].substr(kDataFolderOption.size() + 1);
        } else {
            continue;
        }
        // A trailing "--data-folder" and "--data-folder=" both arrive here empty.
        if (folder.empty()) {
            result.error = "--data-folder にはフォルダを指定してください。\n"
                           "使い方: kavel [--data-folder フォルダ]";
            return result;
        }
        // A later occurrence overwrites this one.
        result.dataFolder = std::filesystem::absolute(folder);
    }
    return result;
}

}  // namespace kavel
