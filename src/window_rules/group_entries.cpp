#include "window_rules/group_entries.h"

#include "document/user_file.h"
#include "platform/profile_file.h"
#include "storage/program_files.h"

#include <string>
#include <utility>
#include <vector>

namespace kavel {

namespace {

void WriteKeys(int number, const GroupRecord& group, bool withCode)
{
    const std::string suffix = std::to_string(number);
    const std::string name = "name" + suffix;
    const std::string url = "url" + suffix;
    const std::string memo = "memo" + suffix;
    const std::string code = "code" + suffix;
    std::vector<std::pair<std::string_view, std::string_view>> entries = {
        {name, group.name}, {url, group.url}, {memo, group.memo}};
    if (withCode)
        entries.emplace_back(code, group.code);
    profile::WriteStringsOrRaise(ResolveProfilePath(kSettingsFile), "tree", entries);
}

}  // namespace

int FirstFreeGroupNumber(const GroupDirectory& tree)
{
    int number = 1;
    while (!tree.At(number).name.empty())
        ++number;
    return number;
}

void WriteGroupEntry(int number, const GroupRecord& group)
{
    WriteKeys(number, group, true);
}

void WriteGroupTexts(int number, const GroupRecord& group)
{
    WriteKeys(number, group, false);
}

}  // namespace kavel
