/*
 * Reads section [tree] into a vector of entries and two maps, one for lookups by code and one by
 * name. The constructor reads codeN, nameN, urlN and memoN for N = 1, 2, … until it has seen both
 * an empty code and an empty name. It indexes codes only before the first empty code, and names
 * only before the first empty name. A lookup that misses returns the entry at that first empty
 * slot, which is where a scan stopping at an empty key would end.
 */
#include "document/group_directory.h"

#include "document/user_file.h"
#include "storage/program_files.h"

namespace kavel {

namespace {

// A sentinel that no real index can equal, since the vector never grows that large.
constexpr std::size_t kNotYet = static_cast<std::size_t>(-1);

}  // namespace

GroupDirectory GroupDirectory::Load()
{
    return GroupDirectory(profile::Snapshot::Load(ResolveProfilePath(kSettingsFile)));
}

GroupDirectory::GroupDirectory(const profile::Snapshot& settings)
{
    const auto read = [&](const char* prefix, int number) {
        return settings.ReadString("tree", prefix + std::to_string(number), "");
    };
    std::size_t withoutCode = kNotYet;
    std::size_t withoutName = kNotYet;
    // For example, with code1 empty, name1 to name3 set and name4 empty, four entries are read:
    // the code search stops at index 0 and the name search at index 3.
    for (int number = 1; withoutCode == kNotYet || withoutName == kNotYet; ++number) {
        Entry entry{number, read("code", number), read("name", number), read("url", number), read("memo", number)};
        const std::size_t index = m_entries.size();
        if (withoutCode == kNotYet) {
            // emplace keeps an existing key, so for a repeated code the lowest N wins, as a scan
            // would.
            if (entry.code.empty())
                withoutCode = index;
            else
                m_indexOfCode.emplace(entry.code, index);
        }
        if (withoutName == kNotYet) {
            if (entry.name.empty())
                withoutName = index;
            else
                m_indexOfName.emplace(entry.name, index);
        }
        m_entries.push_back(std::move(entry));
    }
    m_firstWithoutCode = withoutCode;
    m_firstWithoutName = withoutName;
}

const GroupDirectory::Entry& GroupDirectory::ByCode(std::string_view code) const&
{
    const auto found = m_indexOfCode.find(code);
    // The fallback index always exists, because the loop pushed that entry before it stopped.
    return m_entries[found == m_indexOfCode.end() ? m_firstWithoutCode : found->second];
}

const GroupDirectory::Entry& GroupDirectory::ByName(std::string_view name) const&
{
    const auto found = m_indexOfName.find(name);
    return m_entries[found == m_indexOfName.end() ? m_firstWithoutName : found->second];
}

const GroupDirectory::Entry& GroupDirectory::At(int number) const&
{
    // A shared empty entry, so an out-of-range number can still return a reference.
    static const Entry kNone;
    if (number < 1 || static_cast<std::size_t>(number) > m_entries.size())
        return kNone;
    return m_entries[static_cast<std::size_t>(number - 1)];
}

std::optional<int> GroupDirectory::NumberOf(std::string_view code) const
{
    const Entry& entry = ByCode(code);
    // An empty code means the lookup fell through to the stopping slot, so the code is not listed.
    if (entry.code.empty())
        return std::nullopt;
    return entry.number;
}

std::vector<GroupRecord> GroupDirectory::Groups() const
{
    std::vector<GroupRecord> groups;
    // Only the entries before the first empty name count as groups of the tree.
    for (std::size_t index = 0; index < m_firstWithoutName; ++index) {
        const Entry& entry = m_entries[index];
        groups.push_back({entry.name, entry.code, entry.memo, entry.url});
    }
    return groups;
}

}  // namespace kavel
