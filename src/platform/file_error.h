#pragma once

#include <stdexcept>
#include <string>

namespace kavel {

// A file that could not be created, written or replaced. Carries the path and
// the reason so the program's error report can name both.
class FileError : public std::runtime_error {
public:
    FileError(std::string path, std::string reason)
        : std::runtime_error("\"" + path + "\": " + reason),
          m_path(std::move(path)),
          m_reason(std::move(reason))
    {
    }

    const std::string& path() const { return m_path; }
    const std::string& reason() const { return m_reason; }

private:
    std::string m_path;
    std::string m_reason;
};

// The text of errno value `error`, for a FileError reason.
std::string ErrnoText(int error);

}  // namespace kavel
