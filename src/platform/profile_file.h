#pragma once

// Profile (INI) files with the semantics of the Windows profile functions:
// CP932 bytes, CR LF line ends, ASCII-only case-insensitive names, edits made
// in place so every other byte of the file is kept, and every write replacing
// the file atomically. Paths are full paths; resolving names against the
// program folder is the caller's job.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <span>
#include <utility>
#include <vector>

namespace kavel::profile {

// `text` without the blanks (space, TAB, VT) a name or value of the file
// loses at both ends. Blanks are never second bytes of a double-byte
// character, so no character is cut.
std::string_view TrimBlanks(std::string_view text);

// One parsed state of a profile file. Gives the same answers as the free
// functions below for as long as the file does not change; callers that look
// up many keys at once (a whole group list) use it to read the file once.
class Snapshot {
public:
    // The file as it is on disk now; an empty snapshot for a missing file.
    static Snapshot Load(const std::filesystem::path& path);
    static Snapshot FromBytes(std::string bytes);

    Snapshot();
    ~Snapshot();
    Snapshot(Snapshot&&) noexcept;
    Snapshot& operator=(Snapshot&&) noexcept;
    Snapshot(const Snapshot&);
    Snapshot& operator=(const Snapshot&);

    // The value, or the default without its trailing spaces when the
    // section or key is missing. Never cut.
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    // The value as a number (decimal, or hexadecimal after 0x), wrapping
    // modulo 2^32; the default when the section or key is missing.
    std::int32_t ReadInt(std::string_view section, std::string_view key,
                         std::int32_t defaultValue) const;
    // Keys of the section's entry lines in file order (duplicates included).
    std::vector<std::string> ListKeys(std::string_view section) const;
    // Section names in file order (duplicates included).
    std::vector<std::string> ListSections() const;

private:
    struct Parsed;
    std::shared_ptr<const Parsed> m_parsed;
    explicit Snapshot(std::shared_ptr<const Parsed> parsed);
};

// Each read sees the file as it is on disk now.
std::string ReadString(const std::filesystem::path& path, std::string_view section, std::string_view key,
                       std::string_view defaultValue);
std::int32_t ReadInt(const std::filesystem::path& path, std::string_view section, std::string_view key,
                     std::int32_t defaultValue);
std::vector<std::string> ListKeys(const std::filesystem::path& path, std::string_view section);
std::vector<std::string> ListSections(const std::filesystem::path& path);

// Writes key=value (the value exactly as given; an empty value writes "key="
// and the key stays), creating the file and the section when missing. A
// value equal to the stored one is no write and succeeds, even in a read-only
// file. False when the file cannot be replaced, the file is read-only, or a
// name or the value would inject lines.
bool WriteString(const std::filesystem::path& path, std::string_view section, std::string_view key,
                 std::string_view value);
// Writes several keys of one section, in order, with one replacement of the
// file; nothing is written when any of them would be refused.
bool WriteStrings(const std::filesystem::path& path, std::string_view section,
                  std::span<const std::pair<std::string_view, std::string_view>> entries);
// The same, raising FileError with the path and the reason instead of
// returning false.
void WriteStringOrRaise(const std::filesystem::path& path, std::string_view section, std::string_view key,
                        std::string_view value);
void WriteStringsOrRaise(const std::filesystem::path& path, std::string_view section,
                         std::span<const std::pair<std::string_view, std::string_view>> entries);

// One key=value of a write that may span several sections.
struct Entry {
    std::string_view section;
    std::string_view key;
    std::string_view value;
};
// Writes the entries, in order and in whatever sections they name, with one
// replacement of the file, so settings that belong together are kept or lost
// together; nothing is written when any of them would be refused. Raises
// FileError with the path and the reason.
void WriteEntriesOrRaise(const std::filesystem::path& path, std::span<const Entry> entries);

// Writes planned on the bytes of a file as it is now, for a caller that
// replaces the file itself, perhaps together with others.
class PendingEdit {
public:
    // Reads the file; a missing one reads as empty. Raises FileError when it
    // exists but cannot be read.
    static PendingEdit Read(std::filesystem::path path);

    // As WriteStringsOrRaise, on the bytes. Raises FileError for a name or
    // value that would inject lines; the bytes then stay as they were.
    void WriteStrings(std::string_view section,
                      std::span<const std::pair<std::string_view, std::string_view>> entries);
    // As WriteEntriesOrRaise, on the bytes.
    void WriteEntries(std::span<const Entry> entries);

    // False when the file already holds the bytes: storing them is no write.
    bool Changes() const;
    // Raises FileError when the file would have to change and cannot be
    // replaced (read-only).
    void RequireReplaceable() const;
    const std::filesystem::path& Path() const { return m_path; }
    const std::string& Bytes() const { return m_bytes; }

private:
    std::filesystem::path m_path;
    std::string m_before;
    std::string m_bytes;
    bool m_exists = false;
    bool m_readOnly = false;
};

// Removes the first entry line of the key; true when nothing needed removing.
bool DeleteKey(const std::filesystem::path& path, std::string_view section, std::string_view key);
// Removes the section's header and entry lines, keeping its comment lines.
bool DeleteSection(const std::filesystem::path& path, std::string_view section);

}  // namespace kavel::profile
