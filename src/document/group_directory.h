#pragma once

// The groups of [tree] read once: answers the same as the document's group
// lookups for as long as the settings file does not change, without reading
// the file per person (a list of many people shows a group name per row).

#include "platform/profile_file.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kavel {

class GroupDirectory {
public:
    // Reads [tree] of the settings file once.
    static GroupDirectory Load();
    explicit GroupDirectory(profile::Snapshot settings);

    const std::string& NameOf(std::string_view code) const;
    const std::string& UrlOf(std::string_view code) const;
    const std::string& MemoOf(std::string_view code) const;

private:
    struct Entry {
        std::string name;
        std::string url;
        std::string memo;
    };

    // The group at which a lookup of `code` stops: the first N whose codeN
    // equals it, else the first N whose codeN is empty.
    const Entry& EntryFor(std::string_view code) const;

    std::vector<Entry> m_entries;  // index N - 1
    std::unordered_map<std::string, std::size_t> m_indexOfCode;
};

}  // namespace kavel
