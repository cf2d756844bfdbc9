#include "document/user_file.h"

#include "document/field_titles.h"
#include "platform/file_error.h"
#include "platform/file_io.h"
#include "storage/line_file.h"
#include "storage/program_files.h"
#include "storage/records.h"

namespace kavel {

namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

std::string_view Trim(std::string_view line)
{
    const std::size_t first = line.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = line.find_last_not_of(kWhiteSpace);
    return line.substr(first, last - first + 1);
}

}  // namespace

int ReadFormatVersion()
{
    return ProfileReadInt(kSettingsFile, "app", "verion", 0);
}

void ReadUserFile(const std::function<void(std::string_view line)>& addLine)
{
    LineFile file;
    if (!file.OpenForRead(ProgramFilePath(kUserFile)))
        return;
    while (const std::optional<std::string_view> line = file.ReadWholeLine()) {
        const std::string_view trimmed = Trim(*line);
        if (!trimmed.empty())
            addLine(trimmed);
    }
}

void AppendUserLine(std::string& line, const UserRecord& user)
{
    const std::string sex = NumberToText(user.sex());
    const std::string_view fields[] = {user.code(),    user.name(),    user.groupCode(),
                                       sex,            user.bloodType(), user.mail(),
                                       user.url(),     user.age(),     user.address(),
                                       user.phone(),   user.memo1(),   user.memo2()};
    AppendQuotedRecord(line, fields);
}

void WriteUserFile(const UserList& users)
{
    AtomicFileWriter writer(ProgramFilePath(kUserFile));
    std::string line;
    for (const auto& user : users) {
        line.clear();
        if (user != users.front())
            line += "\r\n";
        AppendUserLine(line, *user);
        writer.Write(line);
    }
    writer.Commit();
    if (!ProfileWriteInt(kSettingsFile, "app", "verion", kCurrentFormatVersion))
        throw FileError(ResolveProfilePath(kSettingsFile), "cannot store the format version");
}

std::string ReadTreeKey(std::string_view prefix, int number)
{
    return ProfileReadString(kSettingsFile, "tree", std::string(prefix) + std::to_string(number), "");
}

std::vector<GroupRecord> ReadTreeGroups()
{
    std::vector<GroupRecord> groups;
    for (int number = 1;; ++number) {
        std::string name = ReadTreeKey("name", number);
        if (name.empty())
            return groups;
        groups.push_back({std::move(name), ReadTreeKey("code", number), ReadTreeKey("memo", number),
                          ReadTreeKey("url", number)});
    }
}

void RunFirstRunSetup()
{
    if (ProfileReadInt(kSettingsFile, "app", "run", 0) != 0)
        return;
    ProfileWriteInt(kSettingsFile, "app", "run", 1);

    // Caption, display position, shown flag and width of each column.
    static constexpr const char* kRest[] = {",0,1,100", ",1,1,100", ",4,0,100", ",3,0,100",
                                            ",2,0,100", ",6,1,100", ",5,1,100", ",7,1,100",
                                            ",8,1,100", ",9,1,100", ",10,1,100"};
    for (int field = 1; field <= 11; ++field)
        ProfileWriteString(kSettingsFile, "list", "title" + std::to_string(field),
                           DefaultFieldTitle(field) + kRest[field - 1]);
    ProfileWriteInt(kSettingsFile, "list", "click", 0);
    ProfileWriteInt(kSettingsFile, "app", "verion", 2);
}

}  // namespace kavel
