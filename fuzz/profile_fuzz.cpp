// The profile reader over any bytes, and one edit of them (write, delete a
// key, delete a section) through the writer. Properties: every key listed
// reads back, as a number too, never as the default; a written value reads
// back; an edit leaves every other entry as it was, and a write touches no
// other line; a read after an edit sees it.

#include "fuzz_support.h"

#include "platform/cp932.h"
#include "platform/file_io.h"
#include "platform/profile_file.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <map>
#include <string>
#include <utility>

namespace kavel::fuzz {
namespace {

// No value holds a line break, so this is never a value read from a file.
constexpr std::string_view kMissing = "\n";

bool IsBlank(char byte)
{
    return byte == ' ' || byte == '\t' || byte == '\v';
}

bool HasLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

std::string_view TrimSpaces(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// A name the reader finds again after the writer wrote it: the file keeps a
// TAB or VT around a name but the reader trims it, and a key that starts
// with ';' makes a comment line.
bool ReadsBackAsWritten(std::string_view name, bool isKey)
{
    name = TrimSpaces(name);
    if (!name.empty() && (IsBlank(name.front()) || IsBlank(name.back())))
        return false;
    return !(isKey && name.starts_with(';'));
}

using Name = std::pair<std::string, std::string>;  // folded section and key

Name Folded(std::string_view section, std::string_view key)
{
    return {cp932::FoldAsciiCase(section), cp932::FoldAsciiCase(key)};
}

// Every entry a reader reaches by the names the file lists, with its value.
std::map<Name, std::string> Reachable(const profile::Snapshot& snapshot)
{
    std::map<Name, std::string> entries;
    for (const std::string& section : snapshot.ListSections()) {
        for (const std::string& key : snapshot.ListKeys(section)) {
            const std::string value = snapshot.ReadString(section, key, kMissing);
            KAVEL_FUZZ_CHECK(value != kMissing);
            KAVEL_FUZZ_CHECK(!HasLineBreak(value));
            KAVEL_FUZZ_CHECK(snapshot.ReadInt(section, key, 1) == snapshot.ReadInt(section, key, -1));
            entries.emplace(Folded(section, key), value);
        }
    }
    return entries;
}

// The entries of `entries` whose names `keep` accepts.
template <typename Keep>
std::map<Name, std::string> Filtered(const std::map<Name, std::string>& entries, Keep keep)
{
    std::map<Name, std::string> kept;
    for (const auto& entry : entries)
        if (keep(entry.first))
            kept.insert(entry);
    return kept;
}

// The bytes of `before` that `after` replaced, once the common start and
// end are taken away.
std::string_view ReplacedBytes(std::string_view before, std::string_view after)
{
    std::size_t start = 0;
    while (start < before.size() && start < after.size() && before[start] == after[start])
        ++start;
    std::size_t end = 0;
    while (end < before.size() - start && end < after.size() - start
           && before[before.size() - 1 - end] == after[after.size() - 1 - end])
        ++end;
    return before.substr(start, before.size() - start - end);
}

}  // namespace
}  // namespace kavel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kavel;
    using namespace kavel::fuzz;

    FuzzedDataProvider input(data, size);
    const std::string section = input.ConsumeRandomLengthString(32);
    const std::string key = input.ConsumeRandomLengthString(32);
    const std::string value = input.ConsumeRandomLengthString(64);
    const int edit = input.ConsumeIntegralInRange(0, 2);
    const std::string before = input.ConsumeRemainingBytesAsString();

    const std::map<Name, std::string> entries = Reachable(profile::Snapshot::FromBytes(before));

    const std::filesystem::path path = ScratchFolder() / "fuzz.ini";
    WriteFile(path, before);
    bool done = false;
    switch (edit) {
    case 0: done = profile::WriteString(path, section, key, value); break;
    case 1: done = profile::DeleteKey(path, section, key); break;
    default: done = profile::DeleteSection(path, section); break;
    }
    const std::string after = ReadWholeFile(path).value_or("");
    const profile::Snapshot fresh = profile::Snapshot::Load(path);
    const std::map<Name, std::string> entriesAfter = Reachable(fresh);
    KAVEL_FUZZ_CHECK(entriesAfter == Reachable(profile::Snapshot::FromBytes(after)));
    if (!done) {
        KAVEL_FUZZ_CHECK(after == before);
        return 0;
    }

    const Name target = Folded(TrimSpaces(section), TrimSpaces(key));
    const bool namesReadBack = ReadsBackAsWritten(section, false) && ReadsBackAsWritten(key, true);
    const auto otherEntry = [&](const Name& name) {
        if (edit == 2)
            return name.first != target.first;
        return name != target;
    };
    if (namesReadBack || edit != 0) {
        KAVEL_FUZZ_CHECK(Filtered(entries, otherEntry) == Filtered(entriesAfter, otherEntry));
    } else {
        // The written line reads under another name; every entry that was
        // reachable stays as it was.
        for (const auto& [name, text] : entries)
            if (otherEntry(name))
                KAVEL_FUZZ_CHECK(entriesAfter.contains(name) && entriesAfter.at(name) == text);
    }
    if (edit != 0)
        return 0;

    KAVEL_FUZZ_CHECK(!HasLineBreak(ReplacedBytes(before, after)));
    if (namesReadBack) {
        // The reader trims blanks and one pair of quotes off a value; a value
        // reads back as it does from a file that holds nothing else.
        const std::string alone = profile::Snapshot::FromBytes("[s]\r\nk=" + value + "\r\n").ReadString("s", "k", kMissing);
        KAVEL_FUZZ_CHECK(fresh.ReadString(section, key, kMissing) == alone);
        const bool plain = !value.empty() && !IsBlank(value.front()) && !IsBlank(value.back())
            && !(value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front());
        if (plain || value.empty())
            KAVEL_FUZZ_CHECK(alone == value);
    }
    return 0;
}
