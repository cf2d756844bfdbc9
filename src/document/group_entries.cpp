/*
 * Writes the numbered nameN, urlN, memoN and codeN keys of [tree] into a pending settings edit.
 * Adding groups and editing a group's texts share one writer that builds all key strings first and
 * then pairs views of them with the values. Removal shifts each later group down one number.
 */
#include "document/group_entries.h"

#include <string>
#include <utility>
#include <vector>

namespace kavel {

namespace {

constexpr std::string_view kTreeSection = "tree";

void WriteKeys(profile::PendingEdit& settings, int firstNumber, std::span<const GroupRecord> groups, bool withCode)
{
    std::vector<std::string> keys;
    // Reserving four keys per group up front stops the vector from reallocating, which would leave
    // the views in `entries` pointing at moved strings.
    keys.reserve(groups.size() * 4);
    std::vector<std::pair<std::string_view, std::string_view>> entries;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const std::string suffix = std::to_string(firstNumber + static_cast<int>(i));
        for (const char* prefix : {"name", "url", "memo", "code"})
            keys.push_back(prefix + suffix);
    }
    // The keys of group i start at i * 4, in name, url, memo, code order; codeN is skipped when
    // withCode is false.
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const GroupRecord& group = groups[i];
        const std::string* key = &keys[i * 4];
        entries.insert(entries.end(), {{key[0], group.name}, {key[1], group.url}, {key[2], group.memo}});
        if (withCode)
            entries.emplace_back(key[3], group.code);
    }
    settings.WriteStrings(kTreeSection, entries);
}

}  // namespace

int FirstFreeGroupNumber(const GroupDirectory& tree)
{
    // Numbers start at 1: with names at 1 and 2 and an empty name at 3, this returns 3.
    int number = 1;
    while (!tree.At(number).name.empty())
        ++number;
    return number;
}

void WriteGroupEntries(profile::PendingEdit& settings, int firstNumber, std::span<const GroupRecord> groups)
{
    WriteKeys(settings, firstNumber, groups, true);
}

void WriteGroupTexts(profile::PendingEdit& settings, int number, const GroupRecord& group)
{
    WriteKeys(settings, number, {&group, 1}, false);
}

void RemoveGroupEntry(profile::PendingEdit& settings, const GroupDirectory& tree, int number)
{
    std::vector<std::string> keys;
    std::vector<std::string_view> values;
    // Each number from `number` on takes the values of the entry after it. The loop ends after
    // copying the first later entry with an empty code, so removing group 2 of 3 writes group 3
    // into 2 and empty values into 3.
    for (int target = number;; ++target) {
        const GroupDirectory::Entry& next = tree.At(target + 1);
        const std::string suffix = std::to_string(target);
        const std::pair<const char*, const std::string&> fields[] = {
            {"code", next.code}, {"url", next.url}, {"memo", next.memo}, {"name", next.name}};
        for (const auto& [prefix, value] : fields) {
            keys.push_back(prefix + suffix);
            values.emplace_back(value);
        }
        if (next.code.empty())
            break;
    }
    std::vector<std::pair<std::string_view, std::string_view>> moved;
    for (std::size_t i = 0; i < keys.size(); ++i)
        moved.emplace_back(keys[i], values[i]);
    settings.WriteStrings(kTreeSection, moved);
}

}  // namespace kavel
