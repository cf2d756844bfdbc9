#pragma once

// What every fuzz target shares: a scratch folder for the files a target
// writes, and a check that stops the run on a broken property.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace kavel::fuzz {

// A fresh folder for this process, on tmpfs when there is one (the targets
// replace files atomically, and flushing to a disk would slow every run).
// Removed at exit.
const std::filesystem::path& ScratchFolder();

// Replaces `path` with exactly `bytes`; a failure stops the run.
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

// A property that does not hold is a finding: libFuzzer keeps the input.
#define KAVEL_FUZZ_CHECK(condition)                                                               \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                         \
        }                                                                                         \
    } while (false)

}  // namespace kavel::fuzz
