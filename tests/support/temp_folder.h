#pragma once

// A fresh temporary folder for one test, removed with everything in it when
// the test ends, and small helpers to put exact bytes into it.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kavel::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return m_path; }
    // path() + "/" + name
    std::string File(std::string_view name) const;

private:
    std::string m_path;
};

void WriteBytes(const std::string& path, std::string_view bytes);
// The file's bytes; fails the test when it cannot be read.
std::string ReadBytes(const std::string& path);
bool FileExists(const std::string& path);
// The names in a folder, sorted.
std::vector<std::string> NamesIn(const std::string& folder);
// Every file below a folder, by its path relative to the folder, with its
// bytes: two snapshots are equal when nothing in the folder changed.
std::map<std::string, std::string> FilesBelow(const std::string& folder);
// The bytes of a fixture file below tests/data.
std::string ReadFixture(std::string_view relativePath);

}  // namespace kavel::test
