#include "installer/delete_on_reboot.h"

#include "installer/system_folders.h"
#include "platform/file_error.h"
#include "platform/file_io.h"
#include "platform/profile_file.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace kavel::setup {

namespace {

constexpr std::size_t kBlockLimit = 30'000;
constexpr std::string_view kSection = "Rename";

// A scratch copy of WININIT.INI beside it, removed again when done.
class ScratchCopy {
public:
    explicit ScratchCopy(const std::filesystem::path& original) : m_path(original.native() + ".XXXXXX")
    {
        const int fd = ::mkostemp(m_path.data(), O_CLOEXEC);
        m_ok = fd >= 0;
        if (fd >= 0)
            ::close(fd);
    }
    ~ScratchCopy()
    {
        if (m_ok)
            ::unlink(m_path.c_str());
    }
    ScratchCopy(const ScratchCopy&) = delete;
    ScratchCopy& operator=(const ScratchCopy&) = delete;

    bool ok() const { return m_ok; }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;  // as text, which mkostemp fills in
    bool m_ok = false;
};

// The [Rename] block and the rest of the file without it, both taken from
// `scratch`. A profile lookup gives only the first value of a repeated key,
// and NUL repeats in every WININIT.INI; so each entry is read and then
// deleted from the scratch copy, which brings the next one of the same key
// to the front.
std::optional<std::string> TakeRenameBlock(const std::string& scratch)
{
    std::string block = "[Rename]\r\n";
    for (const std::string& key : profile::ListKeys(scratch, kSection)) {
        block.append(key).append("=").append(profile::ReadString(scratch, kSection, key, "")).append("\r\n");
        if (block.size() > kBlockLimit || !profile::DeleteKey(scratch, kSection, key))
            return std::nullopt;
    }
    if (!profile::DeleteSection(scratch, kSection))
        return std::nullopt;
    return block;
}

}  // namespace

bool AddWininitDeletion(const std::filesystem::path& wininitPath, const std::filesystem::path& path)
{
    const std::string original = ReadWholeFile(wininitPath).value_or(std::string());
    ScratchCopy scratch(wininitPath);
    if (!scratch.ok() || !TryReplaceFileAtomically(scratch.path(), original))
        return false;
    std::optional<std::string> block = TakeRenameBlock(scratch.path());
    if (!block)
        return false;
    std::string content = ReadWholeFile(scratch.path()).value_or(std::string());
    if (content.ends_with('\x1A'))
        content.pop_back();
    // The block must start a line of its own.
    if (!content.empty() && !content.ends_with('\n') && !content.ends_with('\r'))
        content.append("\r\n");
    content.append(*block).append("NUL=").append(path.native()).append("\r\n");
    return TryReplaceFileAtomically(wininitPath, content);
}

bool DeleteOnReboot(const std::filesystem::path& path)
{
    if (::unlink(path.c_str()) == 0 || errno == ENOENT)
        return true;
    return AddWininitDeletion(WindowsDirectory() / "WININIT.INI", path);
}

}  // namespace kavel::setup
