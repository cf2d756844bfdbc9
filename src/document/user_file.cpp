#include "document/user_file.h"

#include "document/book_change.h"
#include "document/field_titles.h"
#include "document/memo_file.h"
#include "document/shortcut_file.h"
#include "platform/file_error.h"
#include "platform/file_io.h"
#include "platform/cp932.h"
#include "platform/file_set.h"
#include "platform/profile_file.h"
#include "storage/identifier.h"
#include "storage/line_file.h"
#include "storage/program_files.h"
#include "storage/records.h"

#include <cerrno>
#include <charconv>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace kavel {

// A save writes kavel.dat and, when it changes, the format version in
// kavel.ini as one change (book_change.h), so the two always agree. Earlier
// versions of the program wrote the new people to a pending file first and
// renamed it into place once the version was stored; the start still
// settles such a file by the version that kavel.ini holds.

namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";
// Blanks, NUL bytes and Ctrl-Z: what zero-filled blocks after a power loss or
// an old editor's end-of-file mark leave on a line.
constexpr std::string_view kNoText{" \t\r\n\v\f\0\x1A", 8};

constexpr const char* kUnsettledSaveText = "前回の保存が完了しないまま終わっています。";

std::string_view Trim(std::string_view line)
{
    const std::size_t first = line.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = line.find_last_not_of(kWhiteSpace);
    return line.substr(first, last - first + 1);
}

bool HoldsText(std::string_view line)
{
    return line.find_first_not_of(kNoText) != std::string_view::npos;
}

std::filesystem::path SettingsPath()
{
    return ResolveProfilePath(kSettingsFile);
}

// The name under which step 2 leaves the complete new people, beside the
// file they replace.
std::filesystem::path PendingPathOf(const std::filesystem::path& target)
{
    return target.parent_path() / ("." + target.filename().native() + ".kavel-pending");
}

bool IsPendingFile(const std::filesystem::path& pending)
{
    struct stat info {};
    return ::lstat(pending.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool SaveIsPending()
{
    try {
        return IsPendingFile(PendingPathOf(FinalLinkTarget(ProgramFilePath(kUserFile))));
    } catch (const FileError&) {
        return false;
    }
}


// Finishes or discards the pending file beside `target` by the version that
// kavel.ini holds now.
void SettlePendingSave(const std::filesystem::path& target)
{
    const std::filesystem::path pending = PendingPathOf(target);
    if (!IsPendingFile(pending))
        return;
    RequireReadableSettings();
    if (ReadFormatVersion() == kCurrentFormatVersion)
        MoveIntoPlace(pending, target);
    else if (::unlink(pending.c_str()) != 0)
        throw FileError(pending, ErrnoText(errno));
}

UserFileLoad LoadFailure(const std::filesystem::path& path, std::string reason)
{
    return {LoadStatus::Failed, std::move(reason), path};
}

}  // namespace

int ReadFormatVersion()
{
    return ProfileReadInt(kSettingsFile, "app", "verion", 0);
}

UserFileLoad ReadUserFile(const std::function<void(std::string_view line)>& addLine)
{
    const std::filesystem::path path = ProgramFilePath(kUserFile);
    if (SaveIsPending())
        return LoadFailure(path, kUnsettledSaveText);
    LineFile file;
    if (!file.OpenForRead(path)) {
        if (file.LastError() == ENOENT)
            return {LoadStatus::Missing, {}, path};
        return LoadFailure(path, ErrnoText(file.LastError()));
    }
    while (const std::optional<std::string_view> line = file.ReadWholeLine())
        if (HoldsText(*line))
            addLine(Trim(*line));
    if (file.LastError() != 0)
        return LoadFailure(path, ErrnoText(file.LastError()));
    return {LoadStatus::Loaded, {}, path};
}

void AppendUserLine(std::string& line, const UserRecord& user)
{
    char sexDigits[16];
    const auto sexEnd = std::to_chars(std::begin(sexDigits), std::end(sexDigits), user.sex()).ptr;
    const std::string_view sex(sexDigits, static_cast<std::size_t>(sexEnd - sexDigits));
    const UserTexts texts = user.texts();
    const auto text = [&texts](UserText field) { return texts[static_cast<std::size_t>(field)]; };
    const std::string_view fields[] = {text(UserText::Code),  text(UserText::Name),      text(UserText::GroupCode),
                                       sex,                   text(UserText::BloodType), text(UserText::Mail),
                                       text(UserText::Url),   text(UserText::Age),       text(UserText::Address),
                                       text(UserText::Phone), text(UserText::Memo1),     text(UserText::Memo2),
                                       text(UserText::Reading)};
    // A book without readings keeps its twelve columns, byte for byte.
    const bool withReading = !text(UserText::Reading).empty();
    AppendQuotedRecord(line, std::span(fields).first(std::size(fields) - (withReading ? 0 : 1)));
}

void RequireReadableSettings()
{
    const std::filesystem::path settings = SettingsPath();
    if (!ReadWholeFile(settings) && errno != ENOENT)
        throw FileError(settings, ErrnoText(errno));
}

void RecoverInterruptedSave()
{
    SettleFileSet(BookJournalPath());
    const std::filesystem::path target = FinalLinkTarget(ProgramFilePath(kUserFile));
    SettlePendingSave(target);
    const std::filesystem::path memoFolder = ProgramFilePath(kMemoFolder);
    const std::filesystem::path shortcutFile = ProgramFilePath(kShortcutFile);
    for (const std::filesystem::path& folder :
         {GetProgramFolder(), target.parent_path(), FinalLinkTarget(SettingsPath()).parent_path(), memoFolder,
          shortcutFile.parent_path(), FinalLinkTarget(shortcutFile).parent_path()})
        RemoveStaleTemporaryFiles(folder);
}

namespace {

// Whether [app] of kavel.ini holds verion at all, whatever its value.
bool HasFormatVersion()
{
    for (const std::string& key : profile::ListKeys(SettingsPath(), "app"))
        if (cp932::FoldAsciiCase(key) == "verion")
            return true;
    return false;
}

// The version the lines of kavel.dat are written in, told from the first
// line that holds text; nothing without one.
std::optional<int> FormatVersionOfLines()
{
    LineFile file;
    if (!file.OpenForRead(ProgramFilePath(kUserFile)))
        return std::nullopt;
    while (const std::optional<std::string_view> line = file.ReadWholeLine()) {
        if (!HoldsText(*line))
            continue;
        // A line of the program's own starts with the person's code, an
        // identifier in quotes; an old line starts with the name.
        std::string_view rest = Trim(*line);
        const bool quoted = rest.starts_with('"');
        const std::string_view first = SplitQuotedField(rest);
        return quoted && LooksLikeIdentifier(first) ? 2 : 1;
    }
    return std::nullopt;
}

}  // namespace

void RunFirstRunSetup()
{
    const bool firstRun = ProfileReadInt(kSettingsFile, "app", "run", 0) == 0;
    std::vector<profile::Entry> entries;
    // Caption, display position, shown flag and width of each column.
    static constexpr const char* kRest[] = {",0,1,100", ",1,1,100", ",4,0,100", ",3,0,100",
                                            ",2,0,100", ",6,1,100", ",5,1,100", ",7,1,100",
                                            ",8,1,100", ",9,1,100", ",10,1,100"};
    std::vector<std::pair<std::string, std::string>> titles;
    if (firstRun) {
        for (int field = 1; field <= 11; ++field)
            titles.emplace_back("title" + std::to_string(field), DefaultFieldTitle(field) + kRest[field - 1]);
        entries.push_back({"app", "run", "1"});
        for (const auto& [key, value] : titles)
            entries.push_back({"list", key, value});
        entries.push_back({"list", "click", "0"});
    }
    // A version that kavel.ini holds decides how kavel.dat is read and is
    // never overwritten. Without one, the lines tell.
    std::string version;
    if (!HasFormatVersion()) {
        const std::optional<int> ofLines = FormatVersionOfLines();
        if (ofLines || firstRun) {
            version = NumberToText(ofLines.value_or(2));
            entries.push_back({"app", "verion", version});
        }
    }
    // One replacement: a start that ends midway leaves run 0 and does it all
    // again.
    if (!entries.empty())
        ProfileWriteEntries(kSettingsFile, entries);
}

}  // namespace kavel
