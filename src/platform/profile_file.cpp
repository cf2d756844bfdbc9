#include "profile_file.h"

#include "cp932.h"
#include "file_error.h"
#include "file_io.h"

#include <array>
#include <cerrno>
#include <ctime>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unordered_map>

namespace kavel::profile {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

constexpr const char* kUnsafeNameText = "名前または値に改行などの使えない文字が含まれています。";

constexpr bool IsBlank(char byte)
{
    return byte == ' ' || byte == '\t' || byte == '\v';
}

constexpr bool IsLineBreak(char byte)
{
    return byte == '\r' || byte == '\n';
}

}  // namespace

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

namespace {

// Blanks and line breaks are never trail bytes, so trimming and splitting
// byte by byte cannot cut a double-byte character.
std::string_view TrimTrailingSpaces(std::string_view text)
{
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Names passed by callers lose spaces only; a TAB around a name is part of it.
std::string_view TrimSpaces(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    return TrimTrailingSpaces(text);
}

std::string_view StripQuotePair(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')
        && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

bool HasLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// A name that would add lines or a section header to the file is refused.
// The `]` of a section counts only as a character of its own: the second byte
// of ゾ (83 5D) is harmless, but a name ending in a lone lead byte would take
// the closing `]` as its second byte and could never be read back.
bool IsSafeSectionName(std::string_view section)
{
    std::string header(section);
    header += ']';
    return !HasLineBreak(section) && cp932::FindSingleByteChar(header, ']') == section.size();
}

bool IsSafeKeyName(std::string_view key)
{
    if (HasLineBreak(key) || key.find('=') != std::string_view::npos)
        return false;
    const std::string_view stripped = TrimBlanks(key);
    return stripped.empty() || stripped.front() != '[';
}

// Decimal, or hexadecimal after 0x, wrapping modulo 2^32 like the 32-bit
// accumulator the settings have always been read with.
std::int32_t ParseInt(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    std::uint32_t result = 0;
    if (pos + 1 < text.size() && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
        for (pos += 2; pos < text.size(); ++pos) {
            const char digit = text[pos];
            std::uint32_t value = 0;
            if (digit >= '0' && digit <= '9')
                value = static_cast<std::uint32_t>(digit - '0');
            else if (digit >= 'a' && digit <= 'f')
                value = static_cast<std::uint32_t>(digit - 'a' + 10);
            else if (digit >= 'A' && digit <= 'F')
                value = static_cast<std::uint32_t>(digit - 'A' + 10);
            else
                break;
            result = result * 16 + value;
        }
    } else {
        for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos)
            result = result * 10 + static_cast<std::uint32_t>(text[pos] - '0');
    }
    return static_cast<std::int32_t>(negative ? 0u - result : result);
}

enum class LineKind { Other, Comment, Header, Entry };

// One line of the file as offsets into its bytes, so an edit can splice the
// bytes around it and leave everything else exactly as it was.
struct Line {
    std::size_t begin = 0;
    std::size_t indentEnd = 0;   // first non-blank byte
    std::size_t contentEnd = 0;  // where the line end starts
    std::size_t end = 0;         // after the line end
    LineKind kind = LineKind::Other;
    std::string_view name;       // section name of a header, key of an entry
    std::string_view value;      // entry value, trimmed and unquoted

    bool HasLineEnd() const { return contentEnd != end; }
};

struct Section {
    std::string_view name;
    std::size_t header = 0;  // line index
    std::size_t end = 0;     // line index of the next header, or the line count
    std::vector<std::size_t> entries;
    std::unordered_map<std::string, std::size_t> firstEntry;  // folded key -> line index
};

// The lines and sections of one version of a file.
struct ParsedFile {
    explicit ParsedFile(std::string content);
    // The views point into `bytes`, so a parsed file never moves.
    ParsedFile(const ParsedFile&) = delete;
    ParsedFile& operator=(const ParsedFile&) = delete;

    const Section* FindSection(std::string_view name) const;
    const Line* FindEntry(const Section& section, std::string_view key) const;
    const Line* FindEntry(std::string_view section, std::string_view key) const;

    std::string bytes;
    std::vector<Line> lines;
    std::vector<Section> sections;
    std::unordered_map<std::string, std::size_t> firstSection;  // folded name -> index

private:
    void AddLine(std::size_t begin, std::size_t contentEnd, std::size_t end);
};

ParsedFile::ParsedFile(std::string content) : bytes(std::move(content))
{
    const std::string_view text(bytes);
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t contentEnd = text.find_first_of("\r\n", begin);
        std::size_t end = contentEnd;
        if (contentEnd == std::string_view::npos)
            contentEnd = end = text.size();
        else if (text[contentEnd] == '\r' && contentEnd + 1 < text.size() && text[contentEnd + 1] == '\n')
            end = contentEnd + 2;
        else
            end = contentEnd + 1;
        AddLine(begin, contentEnd, end);
        begin = end;
    }
    if (!sections.empty())
        sections.back().end = lines.size();
}

void ParsedFile::AddLine(std::size_t begin, std::size_t contentEnd, std::size_t end)
{
    const std::string_view content = std::string_view(bytes).substr(begin, contentEnd - begin);
    std::size_t lead = 0;
    while (lead < content.size() && IsBlank(content[lead]))
        ++lead;

    Line line;
    line.begin = begin;
    line.indentEnd = begin + lead;
    line.contentEnd = contentEnd;
    line.end = end;
    const std::size_t index = lines.size();

    if (lead == content.size()) {
        line.kind = LineKind::Other;
    } else if (content[lead] == '[') {
        const std::size_t close = cp932::FindSingleByteChar(content, ']', lead + 1);
        line.kind = LineKind::Header;
        line.name = TrimBlanks(close == std::string_view::npos
                                   ? content.substr(lead + 1)
                                   : content.substr(lead + 1, close - lead - 1));
        if (!sections.empty())
            sections.back().end = index;
        firstSection.emplace(cp932::FoldAsciiCase(line.name), sections.size());
        Section& section = sections.emplace_back();
        section.name = line.name;
        section.header = index;
    } else if (content[lead] == ';') {
        line.kind = LineKind::Comment;
    } else if (const std::size_t equals = content.find('=', lead); equals != std::string_view::npos) {
        line.kind = LineKind::Entry;
        line.name = TrimBlanks(content.substr(lead, equals - lead));
        line.value = StripQuotePair(TrimBlanks(content.substr(equals + 1)));
        if (!sections.empty()) {
            Section& section = sections.back();
            section.entries.push_back(index);
            section.firstEntry.emplace(cp932::FoldAsciiCase(line.name), index);
        }
    }
    lines.push_back(line);
}

const Section* ParsedFile::FindSection(std::string_view name) const
{
    const auto found = firstSection.find(cp932::FoldAsciiCase(name));
    return found == firstSection.end() ? nullptr : &sections[found->second];
}

const Line* ParsedFile::FindEntry(const Section& section, std::string_view key) const
{
    const auto found = section.firstEntry.find(cp932::FoldAsciiCase(key));
    return found == section.firstEntry.end() ? nullptr : &lines[found->second];
}

const Line* ParsedFile::FindEntry(std::string_view section, std::string_view key) const
{
    const Section* found = FindSection(section);
    return found == nullptr ? nullptr : FindEntry(*found, key);
}

// What identifies one version of a file on disk. Timestamps keep their
// nanoseconds; the change time moves with every write and every utimensat,
// so a writer that puts the old modification time back is still seen.
struct FileStamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified {};
    timespec changed {};

    friend bool operator==(const FileStamp& a, const FileStamp& b)
    {
        return a.device == b.device && a.inode == b.inode && a.size == b.size
            && a.modified.tv_sec == b.modified.tv_sec && a.modified.tv_nsec == b.modified.tv_nsec
            && a.changed.tv_sec == b.changed.tv_sec && a.changed.tv_nsec == b.changed.tv_nsec;
    }
};

FileStamp StampOf(const struct stat& info)
{
    return {info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

// File timestamps come from a coarse clock, so a second write shortly after
// the one we read can leave every stamp unchanged. Bytes read while the file's
// modification time was this close to the reading time are never trusted
// later; such a file is read again on every call until it has settled.
constexpr time_t kSettleSeconds = 2;

bool HadSettled(const timespec& modified, const timespec& readAt)
{
    const time_t settledAt = modified.tv_sec + kSettleSeconds;
    return settledAt < readAt.tv_sec || (settledAt == readAt.tv_sec && modified.tv_nsec <= readAt.tv_nsec);
}

// The last few files read, checked against the disk on every use: the
// settings file is read key by key, and parsing it for every key would be the
// slowest part of starting the program. A file that has not settled is read
// again each time, but its parse is kept while its bytes stay the same.
// `Parsed` is the snapshot's own type, built on ParsedFile.
template <typename Parsed>
class ParsedFileCache {
public:
    std::shared_ptr<const Parsed> Get(const std::filesystem::path& path)
    {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            return nullptr;
        const FileStamp stamp = StampOf(info);
        std::shared_ptr<const Parsed> previous;
        {
            const std::lock_guard lock(m_mutex);
            if (Slot* slot = Find(path)) {
                if (slot->settled && slot->stamp == stamp) {
                    slot->lastUse = ++m_useCount;
                    return slot->parsed;
                }
                previous = slot->parsed;
            }
        }

        timespec readAt {};
        ::clock_gettime(CLOCK_REALTIME, &readAt);
        std::optional<std::string> bytes = ReadWholeFile(path);
        if (!bytes)
            return nullptr;
        std::shared_ptr<const Parsed> parsed = previous && previous->bytes == *bytes
            ? std::move(previous)
            : std::make_shared<const Parsed>(std::move(*bytes));

        const std::lock_guard lock(m_mutex);
        Slot* slot = Find(path);
        *(slot != nullptr ? slot : &Victim()) = Slot {path, stamp, HadSettled(stamp.modified, readAt), parsed,
                                                      ++m_useCount};
        return parsed;
    }

private:
    struct Slot {
        std::filesystem::path path;
        FileStamp stamp;
        bool settled = false;
        std::shared_ptr<const Parsed> parsed;
        std::uint64_t lastUse = 0;
    };

    Slot* Find(const std::filesystem::path& path)
    {
        for (Slot& slot : m_slots)
            if (slot.parsed && slot.path.native() == path.native())
                return &slot;
        return nullptr;
    }

    Slot& Victim()
    {
        Slot* oldest = &m_slots.front();
        for (Slot& slot : m_slots)
            if (slot.lastUse < oldest->lastUse)
                oldest = &slot;
        return *oldest;
    }

    std::mutex m_mutex;
    std::array<Slot, 4> m_slots;
    std::uint64_t m_useCount = 0;
};

std::string Spliced(std::string_view bytes, std::size_t from, std::size_t to, std::string_view insert)
{
    std::string result;
    result.reserve(bytes.size() - (to - from) + insert.size());
    result.append(bytes.substr(0, from));
    result.append(insert);
    result.append(bytes.substr(to));
    return result;
}

std::string EntryText(std::string_view key, std::string_view value)
{
    std::string text;
    text.reserve(key.size() + 1 + value.size() + kLineEnd.size());
    text.append(key);
    text += '=';
    text.append(value);
    return text;
}

std::string NewSectionText(std::string_view section, std::string_view key, std::string_view value)
{
    std::string text = "[";
    text.append(section);
    text += ']';
    text.append(kLineEnd);
    text.append(EntryText(key, value));
    text.append(kLineEnd);
    return text;
}

std::string WithEntry(const ParsedFile& file, std::string_view section, std::string_view key, std::string_view value)
{
    const std::string_view bytes = file.bytes;
    const Section* target = file.FindSection(section);
    if (target == nullptr) {
        std::string result(bytes);
        if (!result.empty() && !IsLineBreak(result.back()))
            result.append(kLineEnd);
        result.append(NewSectionText(section, key, value));
        return result;
    }

    if (const Line* entry = file.FindEntry(*target, key)) {
        std::string line(bytes.substr(entry->begin, entry->indentEnd - entry->begin));
        line.append(EntryText(entry->name, value));
        if (!entry->HasLineEnd())
            line.append(kLineEnd);
        return Spliced(bytes, entry->begin, entry->contentEnd, line);
    }

    const Line& after = file.lines[target->entries.empty() ? target->header : target->entries.back()];
    std::string insert;
    if (!after.HasLineEnd())
        insert.append(kLineEnd);
    insert.append(EntryText(key, value));
    insert.append(kLineEnd);
    return Spliced(bytes, after.end, after.end, insert);
}

std::string WithoutEntry(const ParsedFile& file, std::string_view section, std::string_view key)
{
    const Line* entry = file.FindEntry(section, key);
    if (entry == nullptr)
        return file.bytes;
    return Spliced(file.bytes, entry->begin, entry->end, {});
}

// Comment lines, blank lines and lines the file format does not know stay:
// only what defines the section goes.
std::string WithoutSection(const ParsedFile& file, std::string_view section)
{
    const Section* target = file.FindSection(section);
    if (target == nullptr)
        return file.bytes;
    const std::string_view bytes = file.bytes;
    const std::size_t rangeBegin = file.lines[target->header].begin;
    const std::size_t rangeEnd = target->end < file.lines.size() ? file.lines[target->end].begin : bytes.size();
    std::string result(bytes.substr(0, rangeBegin));
    for (std::size_t index = target->header + 1; index < target->end; ++index) {
        const Line& line = file.lines[index];
        if (line.kind != LineKind::Entry)
            result.append(bytes.substr(line.begin, line.end - line.begin));
    }
    result.append(bytes.substr(rangeEnd));
    return result;
}

enum class FileState { Missing, ReadOnly, Writable, Unusable };

struct FileForEdit {
    FileState state = FileState::Unusable;
    std::string bytes;
    int error = 0;  // why an unusable file cannot be used
};

// Read-only means the owner's write bit is clear. The bit is checked, not
// access(): as root access() allows everything, and the rename would then
// silently replace a file the user protected.
FileForEdit ReadForEdit(const std::filesystem::path& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return {errno == ENOENT ? FileState::Missing : FileState::Unusable, {}, errno};
    if (S_ISDIR(info.st_mode))
        return {FileState::Unusable, {}, EISDIR};
    if (!S_ISREG(info.st_mode))
        return {FileState::Unusable, {}, EINVAL};
    std::optional<std::string> bytes = ReadWholeFile(path);
    if (!bytes)
        return {FileState::Unusable, {}, errno};
    return {(info.st_mode & S_IWUSR) != 0 ? FileState::Writable : FileState::ReadOnly, std::move(*bytes)};
}

template <typename Edit>
bool DeleteFromFile(const std::filesystem::path& path, Edit edit)
{
    FileForEdit current = ReadForEdit(path);
    if (current.state == FileState::Missing)
        return true;
    if (current.state == FileState::Unusable)
        return false;
    const ParsedFile parsed(std::move(current.bytes));
    const std::string updated = edit(parsed);
    if (updated == parsed.bytes)
        return true;
    return current.state == FileState::Writable && TryReplaceFileAtomically(path, updated);
}

}  // namespace

struct Snapshot::Parsed : ParsedFile {
    using ParsedFile::ParsedFile;
};

Snapshot Snapshot::Load(const std::filesystem::path& path)
{
    static ParsedFileCache<Parsed> cache;
    return Snapshot(cache.Get(path));
}

Snapshot Snapshot::FromBytes(std::string bytes)
{
    return Snapshot(std::make_shared<const Parsed>(std::move(bytes)));
}

Snapshot::Snapshot() = default;
Snapshot::~Snapshot() = default;
Snapshot::Snapshot(Snapshot&&) noexcept = default;
Snapshot& Snapshot::operator=(Snapshot&&) noexcept = default;
Snapshot::Snapshot(const Snapshot&) = default;
Snapshot& Snapshot::operator=(const Snapshot&) = default;

Snapshot::Snapshot(std::shared_ptr<const Parsed> parsed) : m_parsed(std::move(parsed)) {}

std::string Snapshot::ReadString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const
{
    if (m_parsed)
        if (const Line* entry = m_parsed->FindEntry(TrimSpaces(section), TrimSpaces(key)))
            return std::string(entry->value);
    return std::string(TrimTrailingSpaces(defaultValue));
}

std::int32_t Snapshot::ReadInt(std::string_view section, std::string_view key, std::int32_t defaultValue) const
{
    if (m_parsed)
        if (const Line* entry = m_parsed->FindEntry(TrimSpaces(section), TrimSpaces(key)))
            return ParseInt(entry->value);
    return defaultValue;
}

std::vector<std::string> Snapshot::ListKeys(std::string_view section) const
{
    std::vector<std::string> keys;
    if (!m_parsed)
        return keys;
    if (const Section* found = m_parsed->FindSection(TrimSpaces(section))) {
        keys.reserve(found->entries.size());
        for (const std::size_t index : found->entries)
            keys.emplace_back(m_parsed->lines[index].name);
    }
    return keys;
}

std::vector<std::string> Snapshot::ListSections() const
{
    std::vector<std::string> names;
    if (!m_parsed)
        return names;
    names.reserve(m_parsed->sections.size());
    for (const Section& section : m_parsed->sections)
        names.emplace_back(section.name);
    return names;
}

std::string ReadString(const std::filesystem::path& path, std::string_view section, std::string_view key,
                       std::string_view defaultValue)
{
    return Snapshot::Load(path).ReadString(section, key, defaultValue);
}

std::int32_t ReadInt(const std::filesystem::path& path, std::string_view section, std::string_view key,
                     std::int32_t defaultValue)
{
    return Snapshot::Load(path).ReadInt(section, key, defaultValue);
}

std::vector<std::string> ListKeys(const std::filesystem::path& path, std::string_view section)
{
    return Snapshot::Load(path).ListKeys(section);
}

std::vector<std::string> ListSections(const std::filesystem::path& path)
{
    return Snapshot::Load(path).ListSections();
}

bool WriteString(const std::filesystem::path& path, std::string_view section, std::string_view key,
                 std::string_view value)
{
    const std::pair<std::string_view, std::string_view> entry[] = {{key, value}};
    return WriteStrings(path, section, entry);
}

bool WriteStrings(const std::filesystem::path& path, std::string_view section,
                  std::span<const std::pair<std::string_view, std::string_view>> entries)
{
    try {
        WriteStringsOrRaise(path, section, entries);
    } catch (const FileError&) {
        return false;
    }
    return true;
}

void WriteStringOrRaise(const std::filesystem::path& path, std::string_view section, std::string_view key,
                        std::string_view value)
{
    const std::pair<std::string_view, std::string_view> entry[] = {{key, value}};
    WriteStringsOrRaise(path, section, entry);
}

void WriteStringsOrRaise(const std::filesystem::path& path, std::string_view section,
                         std::span<const std::pair<std::string_view, std::string_view>> entries)
{
    PendingEdit edit = PendingEdit::Read(path);
    edit.WriteStrings(section, entries);
    if (!edit.Changes())
        return;
    edit.RequireReplaceable();
    ReplaceFileAtomically(path, edit.Bytes());
}

void WriteEntriesOrRaise(const std::filesystem::path& path, std::span<const Entry> entries)
{
    PendingEdit edit = PendingEdit::Read(path);
    edit.WriteEntries(entries);
    if (!edit.Changes())
        return;
    edit.RequireReplaceable();
    ReplaceFileAtomically(path, edit.Bytes());
}

PendingEdit PendingEdit::Read(std::filesystem::path path)
{
    FileForEdit current = ReadForEdit(path);
    if (current.state == FileState::Unusable)
        throw FileError(path, ErrnoText(current.error));
    PendingEdit edit;
    edit.m_path = std::move(path);
    edit.m_exists = current.state != FileState::Missing;
    edit.m_readOnly = current.state == FileState::ReadOnly;
    edit.m_bytes = current.bytes;
    edit.m_before = std::move(current.bytes);
    return edit;
}

void PendingEdit::WriteStrings(std::string_view section,
                               std::span<const std::pair<std::string_view, std::string_view>> entries)
{
    std::vector<Entry> sectionEntries;
    sectionEntries.reserve(entries.size());
    for (const auto& [key, value] : entries)
        sectionEntries.push_back({section, key, value});
    WriteEntries(sectionEntries);
}

void PendingEdit::WriteEntries(std::span<const Entry> entries)
{
    for (const Entry& entry : entries)
        if (!IsSafeSectionName(TrimSpaces(entry.section)) || !IsSafeKeyName(TrimSpaces(entry.key))
            || HasLineBreak(entry.value))
            throw FileError(m_path, kUnsafeNameText);
    for (const Entry& entry : entries)
        m_bytes = WithEntry(ParsedFile(std::move(m_bytes)), TrimSpaces(entry.section), TrimSpaces(entry.key),
                            entry.value);
}

bool PendingEdit::Changes() const
{
    // A missing file is written as an empty one would be.
    return !m_exists || m_bytes != m_before;
}

void PendingEdit::RequireReplaceable() const
{
    if (Changes() && m_readOnly)
        throw FileError(m_path, ErrnoText(EROFS));
}

bool DeleteKey(const std::filesystem::path& path, std::string_view section, std::string_view key)
{
    section = TrimSpaces(section);
    key = TrimSpaces(key);
    return DeleteFromFile(path, [&](const ParsedFile& file) { return WithoutEntry(file, section, key); });
}

bool DeleteSection(const std::filesystem::path& path, std::string_view section)
{
    section = TrimSpaces(section);
    return DeleteFromFile(path, [&](const ParsedFile& file) { return WithoutSection(file, section); });
}

}  // namespace kavel::profile
