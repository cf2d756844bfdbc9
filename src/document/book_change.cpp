/*
 * Gathers the writes of one change into a FileSet journalled at BookJournalPath and commits them
 * together. WritePeople streams kavel.dat through an AtomicFileWriter, which the set then adopts.
 * The settings file and the shortcut file are read into PendingEdits on first request, edited by
 * the caller, and staged only at Commit, and only if they changed. Memo writes are staged as
 * replacements. Commit comes after every edit.
 */
#include "document/book_change.h"

#include "document/memo_file.h"
#include "document/shortcut_file.h"
#include "platform/file_error.h"
#include "storage/program_files.h"

#include <utility>

namespace kavel {

namespace {

constexpr std::string_view kJournalName = ".kavel-change";

// Lines are separated by CRLF with none after the last one, and they are written in blocks of
// about 1 MiB rather than one write per person.
void WriteLines(AtomicFileWriter& writer, const PeopleInFileOrder& people)
{
    // The lines gather in blocks of about this many bytes before they go.
    constexpr std::size_t kBlock = std::size_t{1} << 20;
    std::string block;
    block.reserve(kBlock + 4096);
    for (std::size_t i = 0; i < people.count; ++i) {
        if (i != 0)
            block += "\r\n";
        AppendUserLine(block, people.at(i));
        if (block.size() >= kBlock) {
            writer.Write(block);
            block.clear();
        }
    }
    // This flushes whatever is left over, which may be empty.
    writer.Write(block);
}

void Stage(FileSet& files, const std::optional<profile::PendingEdit>& edit)
{
    // An edit that was never requested or never changed stages nothing, so a file nobody touched
    // is not rewritten.
    if (!edit || !edit->Changes())
        return;
    edit->RequireReplaceable();
    files.Replace(edit->Path(), edit->Bytes());
}

}  // namespace

std::filesystem::path BookJournalPath()
{
    return ProgramFilePath(kJournalName);
}

BookChange::BookChange() : m_files(BookJournalPath()) {}

void BookChange::WritePeople(const PeopleInFileOrder& people)
{
    // The version is checked first, so that a kavel.ini that cannot take
    // it stops the change before kavel.dat is written.
    if (ReadFormatVersion() != kCurrentFormatVersion) {
        const std::string version = NumberToText(kCurrentFormatVersion);
        const std::pair<std::string_view, std::string_view> entry[] = {{"verion", version}};
        Settings().WriteStrings("app", entry);
        Settings().RequireReplaceable();
    }
    AtomicFileWriter writer(ProgramFilePath(kUserFile));
    WriteLines(writer, people);
    m_files.Adopt(writer);
}

profile::PendingEdit& BookChange::Settings()
{
    // The file is read on the first call only. Later calls return the same edit, so every edit in
    // the change piles up in it.
    if (!m_settings)
        m_settings = profile::PendingEdit::Read(ResolveProfilePath(kSettingsFile));
    return *m_settings;
}

profile::PendingEdit& BookChange::ShortcutFile()
{
    if (!m_shortcuts)
        m_shortcuts = profile::PendingEdit::Read(ResolveProfilePath(kShortcutFile));
    return *m_shortcuts;
}

void BookChange::WriteMemo(std::string_view code, std::string_view boxText, bool fileExists)
{
    const std::optional<std::filesystem::path> path = MemoFilePath(code);
    // A code without a memo path is an error only when there is text to save.
    if (!path) {
        if (boxText.empty())
            return;
        throw FileError(std::string(code), "このユーザのコードではメモを保存できません。");
    }
    if (boxText.empty()) {
        // An empty text replaces the file with empty bytes only when the file exists. Otherwise
        // nothing is staged.
        if (fileExists)
            m_files.Replace(*path, "");
        return;
    }
    m_files.Replace(*path, MemoFileBytes(boxText));
}

void BookChange::Commit()
{
    // The profile edits are staged just before the set commits, so edits made any time before
    // Commit are included.
    Stage(m_files, m_settings);
    Stage(m_files, m_shortcuts);
    m_files.Commit();
}

}  // namespace kavel
