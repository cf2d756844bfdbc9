#include "document/group_directory.h"

#include "document/user_file.h"
#include "storage/program_files.h"

namespace kavel {

GroupDirectory GroupDirectory::Load()
{
    return GroupDirectory(profile::Snapshot::Load(ResolveProfilePath(kSettingsFile)));
}

GroupDirectory::GroupDirectory(profile::Snapshot settings)
{
    const auto read = [&](const char* prefix, std::size_t number) {
        return settings.ReadString("tree", prefix + std::to_string(number), "");
    };
    for (std::size_t number = 1;; ++number) {
        std::string code = read("code", number);
        m_entries.push_back({read("name", number), read("url", number), read("memo", number)});
        if (code.empty())
            break;
        m_indexOfCode.emplace(std::move(code), number - 1);
    }
}

const GroupDirectory::Entry& GroupDirectory::EntryFor(std::string_view code) const
{
    const auto found = m_indexOfCode.find(std::string(code));
    return m_entries[found == m_indexOfCode.end() ? m_entries.size() - 1 : found->second];
}

const std::string& GroupDirectory::NameOf(std::string_view code) const
{
    return EntryFor(code).name;
}

const std::string& GroupDirectory::UrlOf(std::string_view code) const
{
    return EntryFor(code).url;
}

const std::string& GroupDirectory::MemoOf(std::string_view code) const
{
    return EntryFor(code).memo;
}

}  // namespace kavel
