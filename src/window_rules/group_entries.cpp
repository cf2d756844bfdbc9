/*
 * Writes groups' nameN, urlN, memoN and, optionally, codeN keys into [tree]. Each public writer
 * goes through WriteKeys, which builds the key strings first, then pairs views of them with the
 * group's fields and writes the batch in one call.
 */
#include "window_rules/group_entries.h"

#include "document/user_file.h"
#include "platform/profile_file.h"
#include "storage/program_files.h"

#include <string>
#include <utility>
#include <vector>

namespace kavel {

namespace {

void WriteKeys(int firstNumber, std::span<const GroupRecord> groups, bool withCode)
{
    std::vector<std::string> keys;
    // Every key is built in the first loop before the second takes views of it, so the vector no
    // longer grows while entries refers to its strings.
    keys.reserve(groups.size() * 4);
    std::vector<std::pair<std::string_view, std::string_view>> entries;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const std::string suffix = std::to_string(firstNumber + static_cast<int>(i));
        for (const char* prefix : {"name", "url", "memo", "code"})
            keys.push_back(prefix + suffix);
    }
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const GroupRecord& group = groups[i];
        // The four keys of group i: with firstNumber 5 and i 1, these are name6, url6, memo6 and
        // code6.
        const std::string* key = &keys[i * 4];
        entries.insert(entries.end(), {{key[0], group.name}, {key[1], group.url}, {key[2], group.memo}});
        if (withCode)
            entries.emplace_back(key[3], group.code);
    }
    profile::WriteStringsOrRaise(ResolveProfilePath(kSettingsFile), "tree", entries);
}

}  // namespace

int FirstFreeGroupNumber(const GroupDirectory& tree)
{
    int number = 1;
    // Stops at the first empty name: with names at 1 and 2 and none at 3, the result is 3.
    while (!tree.At(number).name.empty())
        ++number;
    return number;
}

void WriteGroupEntry(int number, const GroupRecord& group)
{
    WriteKeys(number, {&group, 1}, true);
}

void WriteGroupEntries(int firstNumber, std::span<const GroupRecord> groups)
{
    WriteKeys(firstNumber, groups, true);
}

void WriteGroupTexts(int number, const GroupRecord& group)
{
    // Without the code, codeN keeps whatever value it has.
    WriteKeys(number, {&group, 1}, false);
}

}  // namespace kavel
