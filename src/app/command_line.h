#pragma once

// The program's command line. `--data-folder DIR` (or `--data-folder=DIR`)
// chooses the folder of the address book's files; every other argument, such
// as a file a file manager hands over, is left alone, as it always was.

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace kavel {

struct CommandLine {
    // Absolute; empty when the option is not given (the start then chooses).
    std::filesystem::path dataFolder;
    // What is wrong with the command line, for the terminal; empty when
    // nothing is.
    std::string error;
};

// `arguments`: the command line after the program's name, as the system gave
// it (file names are bytes, not text). A relative folder is taken from the
// current folder; given twice, the last one counts.
CommandLine ParseCommandLine(std::span<const std::string_view> arguments);

}  // namespace kavel
