/*
 * Makes one scratch folder per process on its first use and removes it, with everything in it, at
 * normal exit; whole-file writes for the targets stop the run if they fail.
 */
#include "fuzz_support.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace kavel::fuzz {

namespace {

struct Scratch {
    std::filesystem::path path;

    Scratch()
    {
        std::error_code error;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
            ? std::filesystem::path("/dev/shm")
            : std::filesystem::temp_directory_path();
        // mkdtemp overwrites the trailing XXXXXX in place, so the pattern must be a writable
        // buffer; on success it holds the new folder's path.
        std::string pattern = (base / "kavel-fuzz-XXXXXX").native();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        path = pattern;
    }
    ~Scratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

const std::filesystem::path& ScratchFolder()
{
    // Created on the first call only; its destructor runs at normal exit and removes the folder.
    static const Scratch scratch;
    return scratch.path;
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    KAVEL_FUZZ_CHECK(out.good());
}

}  // namespace kavel::fuzz
