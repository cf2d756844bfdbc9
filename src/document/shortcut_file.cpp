/*
 * Reads and writes one person's shortcut list, kept in a profile section as numbered name and path
 * keys. ShortcutsOf reads a snapshot until the first empty name. WriteShortcuts writes a whole
 * list with an empty name after it, so a later read stops there.
 */
#include "document/shortcut_file.h"

#include <utility>

namespace kavel {

namespace {

std::string NameKey(std::size_t index)
{
    return "name" + std::to_string(index);
}

std::string PathKey(std::size_t index)
{
    return "path" + std::to_string(index);
}

}  // namespace

std::vector<Shortcut> ShortcutsOf(const profile::Snapshot& file, std::string_view code)
{
    std::vector<Shortcut> entries;
    for (std::size_t i = 0;; ++i) {
        // A missing key reads as "" just like the end mark, so either one ends the list. The path
        // may be empty.
        std::string name = file.ReadString(code, NameKey(i), "");
        if (name.empty())
            return entries;
        entries.push_back({std::move(name), file.ReadString(code, PathKey(i), "")});
    }
}

void WriteShortcuts(profile::PendingEdit& file, std::string_view code, const std::vector<Shortcut>& entries)
{
    // All keys are built before any view into them is taken: a view into a short string would not
    // survive the vector growing.
    std::vector<std::string> keys;
    keys.reserve(entries.size() * 2 + 1);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        keys.push_back(NameKey(i));
        keys.push_back(PathKey(i));
    }
    // With two entries this writes name0, path0, name1, path1 and an empty name2.
    keys.push_back(NameKey(entries.size()));

    std::vector<std::pair<std::string_view, std::string_view>> values;
    values.reserve(keys.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        values.emplace_back(keys[2 * i], entries[i].name);
        values.emplace_back(keys[2 * i + 1], entries[i].path);
    }
    values.emplace_back(keys.back(), std::string_view());
    file.WriteStrings(code, values);
}

}  // namespace kavel
