#pragma once

// Section [tree] of the settings file, read in one go: the program's one
// reader of the groups. Group N has the keys codeN, nameN, urlN and memoN. A
// lookup by code stops at the first N whose codeN equals the code or is
// empty, a lookup by name likewise with nameN, and the groups of the tree end
// before the first N without a name.

#include "document/user_record.h"
#include "platform/profile_file.h"
#include "platform/text_map.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavel {

class GroupDirectory {
public:
    struct Entry {
        int number = 0;
        std::string code;
        std::string name;
        std::string url;
        std::string memo;
    };

    // Reads [tree] of the settings file.
    static GroupDirectory Load();
    explicit GroupDirectory(const profile::Snapshot& settings);
    // No groups.
    GroupDirectory() : GroupDirectory(profile::Snapshot()) {}

    // Where a lookup by code or by name stops. The entries live as long as
    // the directory: none is handed out of a temporary one.
    const Entry& ByCode(std::string_view code) const&;
    const Entry& ByName(std::string_view name) const&;
    const Entry& ByCode(std::string_view code) const&& = delete;
    const Entry& ByName(std::string_view name) const&& = delete;
    // Group N, empty beyond the keys a lookup can reach.
    const Entry& At(int number) const&;
    // The N of codeN that holds `code`; none for a code not listed.
    std::optional<int> NumberOf(std::string_view code) const;
    // The groups of the tree, up to the first one without a name.
    std::vector<GroupRecord> Groups() const;

    const std::string& NameOf(std::string_view code) const& { return ByCode(code).name; }
    const std::string& UrlOf(std::string_view code) const& { return ByCode(code).url; }
    const std::string& MemoOf(std::string_view code) const& { return ByCode(code).memo; }

private:
    std::vector<Entry> m_entries;  // index N - 1, through the first empty code and the first empty name
    std::size_t m_firstWithoutCode = 0;
    std::size_t m_firstWithoutName = 0;
    TextMap<std::size_t> m_indexOfCode;  // entries before the first empty code
    TextMap<std::size_t> m_indexOfName;  // entries before the first empty name
};

}  // namespace kavel
