#include "import/import_run.h"

#include "document/kavel_doc.h"
#include "document/user_file.h"
#include "platform/file_error.h"
#include "platform/file_io.h"
#include "storage/program_files.h"
#include "window_rules/group_entries.h"
#include "window_rules/memo_file.h"

#include <cerrno>
#include <unordered_map>

namespace kavel {

namespace {

// The memo files an import writes, each with what it held before, so that
// a cancel or a failure can put them back.
class MemoFilesWritten {
public:
    MemoFilesWritten() = default;
    MemoFilesWritten(const MemoFilesWritten&) = delete;
    MemoFilesWritten& operator=(const MemoFilesWritten&) = delete;
    ~MemoFilesWritten()
    {
        if (!m_kept)
            TakeBack();
    }

    void Write(std::string_view code, std::string_view boxText)
    {
        const std::optional<std::filesystem::path> path = MemoFilePath(code);
        std::error_code error;
        const bool existed = path && std::filesystem::exists(*path, error);
        if (!existed && boxText.empty())
            return;
        std::optional<std::string> before;
        if (existed) {
            before = ReadWholeFile(*path);
            if (!before)
                throw FileError(*path, ErrnoText(errno));
        }
        m_written.push_back({*path, std::move(before)});
        WriteMemo(code, boxText);
    }

    void Keep() { m_kept = true; }

private:
    void TakeBack() noexcept
    {
        for (auto file = m_written.rbegin(); file != m_written.rend(); ++file) {
            std::error_code ignored;
            if (file->before)
                TryReplaceFileAtomically(file->path, *file->before);
            else
                std::filesystem::remove(file->path, ignored);
        }
    }

    struct Written {
        std::filesystem::path path;
        std::optional<std::string> before;  // none: there was no file
    };
    std::vector<Written> m_written;
    bool m_kept = false;
};

// The settings file as it was before the groups went into [tree], put back
// when the people cannot be saved.
class SettingsBefore {
public:
    SettingsBefore() : m_path(ResolveProfilePath(kSettingsFile)), m_bytes(ReadWholeFile(m_path)) {}

    void PutBack() const noexcept
    {
        std::error_code ignored;
        if (m_bytes)
            TryReplaceFileAtomically(m_path, *m_bytes);
        else
            std::filesystem::remove(m_path, ignored);
    }

private:
    std::filesystem::path m_path;
    std::optional<std::string> m_bytes;
};

}  // namespace

ImportOutcome RunImport(CKavelDoc& doc, const ImportPlan& plan, const ImportStep& step)
{
    const std::vector<const ImportedPerson*>& people = plan.PeopleToAdd();
    const std::vector<std::string>& newGroups = plan.NewGroups();
    std::vector<std::string> codes = doc.MakeIdentifiers(newGroups.size() + people.size());

    std::unordered_map<std::string, std::string> codeOfGroup;
    for (const GroupRecord& group : doc.Groups())
        codeOfGroup.try_emplace(group.name, group.code);
    std::vector<GroupRecord> groups;
    for (std::size_t i = 0; i < newGroups.size(); ++i) {
        GroupRecord group;
        group.name = newGroups[i];
        group.code = codes[i];
        codeOfGroup.try_emplace(group.name, group.code);
        groups.push_back(std::move(group));
    }

    MemoFilesWritten memos;
    std::vector<UserRecord> records;
    records.reserve(people.size());
    for (std::size_t i = 0; i < people.size(); ++i) {
        if (step && !step(i, people.size()))
            return ImportOutcome::Cancelled;
        const ImportedPerson& person = *people[i];
        const std::string& code = codes[newGroups.size() + i];
        UserRecord record = person.record;
        record.setText(UserText::Code, code);
        if (!person.groupName.empty())
            record.setText(UserText::GroupCode, codeOfGroup.at(person.groupName));
        memos.Write(code, person.memoText);
        records.push_back(std::move(record));
    }

    const SettingsBefore settings;
    if (!groups.empty())
        WriteGroupEntries(FirstFreeGroupNumber(doc.SnapshotGroups()), groups);
    try {
        doc.AddPeopleAndGroups(std::move(groups), std::move(records));
    } catch (const FileError&) {
        if (!newGroups.empty())
            settings.PutBack();
        throw;
    }
    memos.Keep();
    return ImportOutcome::Imported;
}

}  // namespace kavel
