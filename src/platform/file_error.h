#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace kavel {

// A file that could not be created, written or replaced. Carries the path and
// the reason so the program's error report can name both.
class FileError : public std::runtime_error {
public:
    FileError(std::filesystem::path path, std::string reason)
        : std::runtime_error("\"" + path.native() + "\": " + reason),
          m_path(std::move(path)),
          m_reason(std::move(reason))
    {
    }

    const std::filesystem::path& path() const { return m_path; }
    const std::string& reason() const { return m_reason; }

private:
    std::filesystem::path m_path;
    std::string m_reason;
};

// The reason a file operation failed with errno value `error`, in Japanese
// for the causes users meet (read-only, no space, no permission, not found,
// name too long, a folder in the way); the system's text for the rest.
// A file refused because it lacks its write bit reads as EROFS.
std::string ErrnoText(int error);

// Makes a write past the file-size limit (ulimit -f) fail with EFBIG, to be
// reported like any other failed write, instead of ending the process with
// SIGXFSZ and whatever it held in memory. Called first thing at start.
void TreatFileSizeLimitAsError();

}  // namespace kavel
