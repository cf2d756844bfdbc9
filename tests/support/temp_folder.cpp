/*
 * Gives each test its own folder under the system temporary directory and reads and writes files
 * there byte for byte. The constructor creates a uniquely named folder, and the destructor removes
 * it with everything below it. FilesBelow builds on ReadBytes to snapshot a whole tree, and
 * ReadFixture reads below the folder named by KAVEL_TEST_DATA.
 */
#include "support/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace kavel::test {

TempFolder::TempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "kavel-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX inside pattern's own buffer, so afterwards pattern holds the
    // created path; a null result means no folder was made.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    m_path = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // Owner permissions are added back first so that anything a test made read-only does not stop
    // remove_all; both calls report into ignored, so nothing throws out of the destructor.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempFolder::File(std::string_view name) const
{
    return m_path + "/" + std::string(name);
}

void WriteBytes(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A failed open only records a test failure and carries on, returning an empty string.
    EXPECT_TRUE(in.good()) << "cannot read " << path;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileExists(const std::string& path)
{
    return std::filesystem::exists(path);
}

std::vector<std::string> NamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::map<std::string, std::string> FilesBelow(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[std::filesystem::relative(entry.path(), folder).string()] = ReadBytes(entry.path().string());
    return files;
}

std::string ReadFixture(std::string_view relativePath)
{
    return ReadBytes(std::string(KAVEL_TEST_DATA) + "/" + std::string(relativePath));
}

}  // namespace kavel::test
