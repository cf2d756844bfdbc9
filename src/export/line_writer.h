#pragma once

// Lines ended by CR LF into the new version of a file, which replaces the old
// one only on Commit, so a failed export never leaves half a file behind.

#include "platform/file_io.h"

#include <filesystem>
#include <string_view>

namespace kavel {

class LineWriter {
public:
    explicit LineWriter(const std::filesystem::path& path) : m_file(path) {}

    void Line(std::string_view text)
    {
        m_file.Write(text);
        m_file.Write("\r\n");
    }
    // Text without a line end after it.
    void Text(std::string_view text) { m_file.Write(text); }
    // Raises FileError naming the path.
    void Commit() { m_file.Commit(); }

private:
    AtomicFileWriter m_file;
};

}  // namespace kavel
