/*
 * Tests the profile file functions through fixed tables. Reads of strings, integers and name lists
 * run by path and through a Snapshot, either loaded from the file or built from the same bytes,
 * and every route must agree. Edits run a list of writes and deletes on one file and compare every
 * byte afterwards. Further tests count batched writes through FileReplacements and cover read-only
 * files, a missing folder, a full disk, changes a repeated read must notice, and a Snapshot
 * outliving changes to its file. Each table row gets its own file of raw Shift_JIS bytes, mostly
 * with CRLF line ends.
 */
#include "platform/profile_file.h"

#include "platform/file_error.h"
#include "support/file_replacements.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace profile = kavel::profile;
using kavel::test::FileExists;
using kavel::test::NamesIn;
using kavel::test::ReadBytes;
using kavel::test::TempFolder;
using kavel::test::WriteBytes;
using namespace std::string_literals;

// Shift_JIS characters whose second byte is an ASCII character that matters.
const std::string kZo = "\x83\x5D";                        // ゾ: second byte is ]
// The first character's trail byte is ']', so a header read byte by byte would end the name right
// after its lead byte.
const std::string kZoon = kZo + "\x81\x5B" "\x83\x93";     // ゾーン
// ア and ヂ differ only in a trail byte that is 'A' in one and 'a' in the other. Folding ASCII case
// inside a character would make them one key.
const std::string kA = "\x83\x41";                         // ア: second byte is A
const std::string kDi = "\x83\x61";                        // ヂ: second byte is a
// Its trail byte is a backslash, so a value ending in ソ ends in 0x5C.
const std::string kSo = "\x83\x5C";                        // ソ: second byte is a backslash

// name2 is quoted, name3 is a bare line without '=', and section2 has no entries.
const std::string kSections = "[section1]\r\nname1=val1\r\nname2=\"val2\"\r\nname3\r\nname4=a\r\n[section2]\r\n";
// The s suffix keeps the final NUL, which a std::string built from a plain literal would stop at.
// The file ends with a line holding only that NUL.
const std::string kTrailingNul = "[s]\r\nname1=val1\r\nname2=\r\nname3\r\nname4=val4\r\n\0"s;
// In turn: an entry before any header, one under the empty header [], and one with an empty key.
const std::string kEmptyNames =
    "\r\nkey=val_no_section\r\n[]\r\nkey=val_e_section\r\n[s]\r\n=val_no_key\r\n[t]\r\n\0"s;
// Used below with a byte order mark in front and re-encoded as UTF-16.
const std::string kTwoSections = "[SectionName]\r\nTestKey=TestValue\r\n[SectionName2]\r\nTestKey2=TestValue2\r\n";

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    // The search resumes after the inserted text, so a replacement that itself contains from is
    // never scanned again and the loop ends.
    for (std::size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
    return text;
}

std::string Utf16Le(std::string_view ascii)
{
    // A little-endian byte order mark, then each byte followed by a zero byte, so "AB" becomes FF
    // FE 41 00 42 00. Only ASCII input comes out as UTF-16.
    std::string bytes = "\xFF\xFE";
    for (const char c : ascii) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// Each table row gets a file of its own, so rows never see each other's bytes.
std::string RowFile(const TempFolder& folder, std::size_t row)
{
    return folder.File("row" + std::to_string(row) + ".ini");
}

void SetModified(const std::string& path, timespec when)
{
    // Access and modification times are both set to when. The ASSERT ends only this helper, not
    // the calling test.
    const timespec times[2] = {when, when};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

timespec SecondsFromNow(time_t seconds)
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // Nanoseconds are zeroed, so files stamped from equal results carry equal times down to the
    // nanosecond.
    return {now.tv_sec + seconds, 0};
}

mode_t ModeOf(const std::string& path)
{
    struct stat info {};
    ::stat(path.c_str(), &info);
    // Only the permission bits are kept, with the file type masked off. A failed stat leaves zero.
    return info.st_mode & 07777;
}

// Each row is read by path, through a Snapshot loaded from the file, and through one built from
// the bytes.
struct ReadCase {
    const char* what;
    std::optional<std::string> file;  // no file at all when empty
    std::string section;
    std::string key;
    std::string defaultValue;
    std::string expected;
};

TEST(ProfileRead, FollowsTheFileRules)
{
    const std::string longValue(100000, 'x');
    // Rules shown by the rows: only trailing spaces are cut from a default, while name arguments
    // lose surrounding spaces but keep tabs and line feeds. A comment is a line whose first
    // non-blank is ';', and '#' is data. The empty section name means the header [], so entries
    // before the first header can't be reached. Only the first section of a name and the first
    // matching key count. The bytes of a byte order mark join the first line and hide its header.
    const ReadCase cases[] = {
        {"value", kSections, "section1", "name1", "default", "val1"},
        {"CR-only line ends", Replaced(kSections, "\r\n", "\r"), "section1", "name1", "default", "val1"},
        {"LF-only line ends", Replaced(kSections, "\r\n", "\n"), "section1", "name4", "default", "a"},
        {"no line end after the last line", "[s]\r\nk=v", "s", "k", "", "v"},
        {"names ignore ASCII case", kSections, "SECTION1", "NaMe1", "default", "val1"},
        {"quote pair removed", kSections, "section1", "name2", "default", "val2"},
        {"missing key", kSections, "section1", "notakey", "default", "default"},
        {"missing section", kSections, "notasection", "name1", "default", "default"},
        {"empty key that is not there", kSections, "section1", "", "", ""},
        {"default loses trailing spaces only", kSections, "", "name1", "  one two  ", "  one two"},
        {"default keeps tabs", kSections, "", "name1", "\tdefault\t", "\tdefault\t"},
        {"missing file", std::nullopt, "section1", "name1", "default ", "default"},
        {"empty section name is []", kEmptyNames, "", "key", "", "val_e_section"},
        {"empty key", kEmptyNames, "s", "", "", "val_no_key"},
        {"trailing NUL line is harmless", kTrailingNul, "s", "name4", "", "val4"},
        {"blanks inside double quotes kept", "[S]\r\nK=  \"   TestValue   \"  \r\n", "S", "K", "d", "   TestValue   "},
        {"blanks inside single quotes kept", "[S]\r\nK=  '   TestValue   '  \r\n", "S", "K", "d", "   TestValue   "},
        {"mismatched quotes kept", "[S]\r\nK=  \"   TestValue   '  \r\n", "S", "K", "d", "\"   TestValue   '"},
        {"only the outer pair removed", "[S]\r\nK=  '\"   TestValue   \"'  \r\n", "S", "K", "d", "\"   TestValue   \""},
        {"crossed quotes kept", "[S]\r\nK='\"v'\"\r\n", "S", "K", "d", "'\"v'\""},
        {"a lone quote is a value", "[s]\r\nk=\"\r\n", "s", "k", "x", "\""},
        {"blanks around the value", "[S]\r\nK= \t\vTestValue\v\t \r\n", "S", "K", "d", "TestValue"},
        {"blanks around the key", "[S]\r\n \t\vK\v\t =TestValue\r\n", "S", "K", "d", "TestValue"},
        {"blanks and empty lines before a header", "\r\n\n\r \t\v[S]\r\nK=TestValue\r\n", "S", "K", "d", "TestValue"},
        {"blanks inside a header", "[ \tx\v ]\r\nK=TestValue\r\n", "x", "K", "d", "TestValue"},
        {"arguments lose spaces", kTwoSections, " SectionName ", " TestKey ", "d", "TestValue"},
        {"section argument keeps a tab", kTwoSections, "\tSectionName", "TestKey", "d", "d"},
        {"key argument keeps a line feed", kTwoSections, "SectionName", "TestKey\n", "d", "d"},
        {"comment line", "[S]\r\n;key=TestValue\r\n", "S", ";key", "d", "d"},
        {"indented comment line", "[S]\r\n \t\v;TestKey=TestValue\r\n", "S", "TestKey", "d", "d"},
        {"semicolon later in a line is data", "[A]\r\npepsi=diet   ;gag\r\n", "A", "pepsi", "", "diet   ;gag"},
        {"hash does not start a comment", "[A]\r\n#key=splotchy\r\n", "A", "#key", "", "splotchy"},
        {"text after ] ignored", "[S]K=TestValue\r\n", "S", "K", "d", "d"},
        {"entries before the first header unreachable", "K=TestValue\r\n[S]\r\n", "", "K", "d", "d"},
        {"header without ]", "[S   \r\nK=TestValue\r\n", "S", "K", "d", "TestValue"},
        {"] alone makes no header", "S]\r\nK=TestValue\r\n", "S", "K", "d", "d"},
        {"[ inside a name", "[[sec]\r\nK=TestValue\r\n", "[sec", "K", "d", "TestValue"},
        {"first ] ends the name", "[sec]whoops]\r\nK=TestValue\r\n", "sec", "K", "d", "TestValue"},
        {"text after the first ] is not the name", "[sec]whoops]\r\nK=TestValue\r\n", "sec]whoops", "K", "d", "d"},
        {"only the first section of a name", "[S]\r\n[S]\r\nK=TestValue", "S", "K", "d", "d"},
        {"first key wins", "[S]\r\nK=TestValue\r\nk=TestValue2", "S", "K", "d", "TestValue"},
        {"quotes in a section name are data", "[\"S\"]\r\nK=TestValue\r\n", "\"S\"", "K", "d", "TestValue"},
        {"quotes in a key are data", "[S]\r\n'K'=TestValue\r\n", "S", "'K'", "d", "TestValue"},
        {"UTF-8 BOM hides the first header", "\xEF\xBB\xBF" + kTwoSections, "SectionName", "TestKey", "d", "d"},
        {"UTF-8 BOM leaves later sections", "\xEF\xBB\xBF" + kTwoSections, "SectionName2", "TestKey2", "d",
         "TestValue2"},
        {"UTF-16 file is plain bytes", Utf16Le(kTwoSections), "SectionName", "TestKey", "d", "d"},
        {"long value returned whole", "[s]\r\nk=" + longValue + "\r\n", "s", "k", "", longValue},
        {"bare line gives the default", "[s]\r\nname3\r\n", "s", "name3", "def", "def"},
        {"0x1A and form feed are data", "[s]\r\nk=\fv\x1A", "s", "k", "", "\fv\x1A"},
        {"NUL inside a value", "[s]\r\nk=a\0b\r\n"s, "s", "k", "", "a\0b"s},
        {"undecodable bytes", "[s\xFD]\r\n\x80\xFF=\xFD\x81\r\n", "s\xFD", "\x80\xFF", "", "\xFD\x81"},
        {"section name ending in ゾ", "[" + kZoon + "]\r\nk=v\r\n", kZoon, "k", "def", "v"},
        {"trail byte never folded", "[s]\r\n" + kA + "=1\r\n", "s", kDi, "def", "def"},
        {"ASCII folded after a double-byte character", "[s]\r\n" + kA + "B=1\r\n", "s", kA + "b", "def", "1"},
        {"value ending in trail byte 0x5C", "[s]\r\nk=" + kSo + "\r\n", "s", "k", "", kSo},
    };
    // The folder outlives the loop, so every row's file stays until the test ends.
    TempFolder folder;
    for (std::size_t row = 0; row < std::size(cases); ++row) {
        const ReadCase& c = cases[row];
        SCOPED_TRACE("row " + std::to_string(row) + ": " + c.what);
        const std::string path = RowFile(folder, row);
        // A row without a file writes none, so the by-path reads meet a missing file.
        if (c.file)
            WriteBytes(path, *c.file);
        EXPECT_EQ(profile::ReadString(path, c.section, c.key, c.defaultValue), c.expected);
        EXPECT_EQ(profile::Snapshot::Load(path).ReadString(c.section, c.key, c.defaultValue), c.expected);
        // For a missing file the snapshot gets empty bytes, so an empty snapshot must answer like
        // a missing file.
        EXPECT_EQ(profile::Snapshot::FromBytes(c.file.value_or("")).ReadString(c.section, c.key, c.defaultValue),
                  c.expected);
    }
}

struct IntCase {
    const char* what;
    std::optional<std::string> file;
    std::int32_t defaultValue;
    std::int32_t expected;
};

std::string WithValue(const std::string& value)
{
    return "[s]\r\nk=" + value + "\r\n";
}

TEST(ProfileReadInt, ConvertsLikeA32BitAccumulator)
{
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    // Digits accumulate in 32 bits and wrap: 4294967296 is 2^32 and gives 0, 4294967297 gives 1,
    // and 2147483648 is 2^31 and lands on the minimum. Parsing stops at the first byte that isn't
    // a digit, so "42A94967297" gives 42 and "0b11" gives 0. A 0x or 0X prefix reads hex, while a
    // leading zero alone stays decimal. A key that is present but empty gives 0, not the default.
    const IntCase cases[] = {
        {"minus one", WithValue("-1"), 1, -1},
        {"plain", WithValue("1"), -1, 1},
        {"plus sign", WithValue("+1"), -1, 1},
        {"wraps to zero", WithValue("4294967296"), 1, 0},
        {"wraps to one", WithValue("4294967297"), -1, 1},
        {"negative wraps", WithValue("-4294967297"), 1, -1},
        {"past the signed range", WithValue("2147483648"), 0, kMin},
        {"digits up to the first non-digit", WithValue("42A94967297"), -1, 42},
        {"no digits gives 0", WithValue("B4294967297"), -1, 0},
        {"empty value gives 0", WithValue(""), 7, 0},
        {"empty quotes give 0", WithValue("\"\""), 7, 0},
        {"hexadecimal", WithValue("0x1A"), 0, 26},
        {"hexadecimal, capital X and digits", WithValue("0XfF"), 0, 255},
        {"negative hexadecimal", WithValue("-0x10"), 0, -16},
        {"prefix without hex digits", WithValue("0xg"), 7, 0},
        {"leading zero is decimal", WithValue("010"), 0, 10},
        {"no binary prefix", WithValue("0b11"), 7, 0},
        {"quotes removed before converting", WithValue(" \"12\" "), 0, 12},
        {"blanks inside quotes skipped", WithValue("\" \t\v12\""), 0, 12},
        {"second sign", WithValue("--1"), 7, 0},
        {"missing key", "[s]\r\nj=1\r\n", 7, 7},
        {"bare line", "[s]\r\nk\r\n", -7, -7},
        {"missing file", std::nullopt, -1, -1},
    };
    TempFolder folder;
    for (std::size_t row = 0; row < std::size(cases); ++row) {
        const IntCase& c = cases[row];
        SCOPED_TRACE("row " + std::to_string(row) + ": " + c.what);
        const std::string path = RowFile(folder, row);
        if (c.file)
            WriteBytes(path, *c.file);
        EXPECT_EQ(profile::ReadInt(path, "s", "k", c.defaultValue), c.expected);
        // Every row asks for k in section s, so only the file and the default change between rows.
        EXPECT_EQ(profile::Snapshot::FromBytes(c.file.value_or("")).ReadInt("s", "k", c.defaultValue), c.expected);
    }
}

struct ListCase {
    const char* what;
    std::optional<std::string> file;
    std::optional<std::string> section;  // list the sections when empty
    std::vector<std::string> expected;
};

TEST(ProfileList, GivesNamesInFileOrder)
{
    // Names come in file order, spelt as in the file with surrounding blanks trimmed. Duplicates
    // are listed each time they appear, while comments and bare lines are not listed. Keys come
    // only from the first section of a name, so [S] after [t] adds nothing to s.
    const ListCase cases[] = {
        {"keys of entry lines only", kSections, "section1", {"name1", "name2", "name4"}},
        {"sections", kSections, std::nullopt, {"section1", "section2"}},
        {"empty value listed, trailing NUL harmless", kTrailingNul, "s", {"name1", "name2", "name4"}},
        {"comments not listed", "[S]\r\n;K=V\r\nK2=V2\r\n", "S", {"K2"}},
        {"duplicate sections listed", "[S]\r\n[S2]\r\n[S]\r\n", std::nullopt, {"S", "S2", "S"}},
        {"duplicate keys listed", "[S]\r\nK=1\r\nK2=2\r\nK=3", "S", {"K", "K2", "K"}},
        {"trimmed names as spelt", "[ Sec ]\r\n \tKeY\t =1\r\n[" + kZoon + "]\r\n", std::nullopt, {"Sec", kZoon}},
        {"key spelling kept", "[ Sec ]\r\n \tKeY\t =1\r\n", " sEC ", {"KeY"}},
        {"empty key listed", "[s]\r\n=v\r\nk=1\r\n", "s", {"", "k"}},
        {"first section of a name only", "[s]\r\na=1\r\n[t]\r\n[S]\r\nb=2\r\n", "s", {"a"}},
        {"missing section", kSections, "section3", {}},
        {"missing file keys", std::nullopt, "s", {}},
        {"missing file sections", std::nullopt, std::nullopt, {}},
    };
    TempFolder folder;
    for (std::size_t row = 0; row < std::size(cases); ++row) {
        const ListCase& c = cases[row];
        SCOPED_TRACE("row " + std::to_string(row) + ": " + c.what);
        const std::string path = RowFile(folder, row);
        if (c.file)
            WriteBytes(path, *c.file);
        // Built from empty bytes for a missing file, as in the read tables.
        const auto snapshot = profile::Snapshot::FromBytes(c.file.value_or(""));
        if (c.section) {
            EXPECT_EQ(profile::ListKeys(path, *c.section), c.expected);
            EXPECT_EQ(snapshot.ListKeys(*c.section), c.expected);
        } else {
            EXPECT_EQ(profile::ListSections(path), c.expected);
            EXPECT_EQ(snapshot.ListSections(), c.expected);
        }
    }
}

enum class Op { Write, DeleteKey, DeleteSection };

// succeeds is the return value expected from the call. A call can succeed without changing the
// file, as deleting a key twice shows.
struct Call {
    Op op;
    std::string section;
    std::string key;
    std::string value;
    bool succeeds;
};

Call Write(std::string section, std::string key, std::string value)
{
    return {Op::Write, std::move(section), std::move(key), std::move(value), true};
}

// Same fields as Write, but the call is expected to return false.
Call Refused(std::string section, std::string key, std::string value)
{
    return {Op::Write, std::move(section), std::move(key), std::move(value), false};
}

Call DeleteKey(std::string section, std::string key)
{
    return {Op::DeleteKey, std::move(section), std::move(key), {}, true};
}

Call DeleteSection(std::string section)
{
    return {Op::DeleteSection, std::move(section), {}, {}, true};
}

bool Perform(const std::string& path, const Call& call)
{
    switch (call.op) {
    case Op::Write:
        return profile::WriteString(path, call.section, call.key, call.value);
    case Op::DeleteKey:
        return profile::DeleteKey(path, call.section, call.key);
    case Op::DeleteSection:
        return profile::DeleteSection(path, call.section);
    }
    // Reached only for a value outside the three enumerators; it gives the function a return on
    // every path.
    return false;
}

struct WriteCase {
    const char* what;
    std::optional<std::string> before;  // no file when empty
    std::vector<Call> calls;
    std::optional<std::string> after;   // no file expected when empty
};

// What the five writes of the build-up row leave behind; the delete rows start from it.
const std::string kBuiltUp =
    "[App1]\r\nkey1=string1\r\nkey2=string2\r\nkey3=string3\r\n[App2]\r\nkey4=string4\r\n[App3]\r\nkey5=string5\r\n";

TEST(ProfileWrite, EditsInPlace)
{
    // Deleting a section removes its header and entries but keeps its comments, blank lines and
    // bare lines. Writes are refused when a name or value holds CR or LF, when a section name
    // holds ']' or ends in a lone lead byte, or when a key holds '=' or starts with '[' after
    // blanks. Refusals leave the file unchanged and create none.
    const std::string mebibyte(1 << 20, 'x');
    // A comment line of 100 001 bytes that edits in the same section must carry over untouched.
    const std::string hugeComment = ";" + std::string(100000, 'c');
    // Rules shown by the rows: a new key goes after the last entry of the first section of its
    // name, ahead of trailing blank and comment lines. An existing key is rewritten in place,
    // keeping its indentation and the file's spelling but dropping blanks around '='. A last line
    // without a line end gets CRLF before anything is appended, whatever line ends the file uses.
    // Keys starting with ';' are placed like comments, each new one right after the last entry, so
    // ;y, ;b, ;c come out as ;c, ;b, ;y.
    const WriteCase cases[] = {
        {"new file", std::nullopt, {Write("App", "key", "string")}, "[App]\r\nkey=string\r\n"},
        {"empty file", "", {Write("S", "K", "V")}, "[S]\r\nK=V\r\n"},
        {"empty value keeps the key", std::nullopt, {Write("App", "key", "")}, "[App]\r\nkey=\r\n"},
        {"sections and keys build up without blank lines",
         std::nullopt,
         {Write("App1", "key1", "string1"), Write("App1", "key2", "string2"), Write("App1", "key3", "string3"),
          Write("App2", "key4", "string4"), Write("App3", "key5", "string5")},
         kBuiltUp},
        {"deleting a key, then the missing key",
         kBuiltUp,
         {DeleteKey("App1", "key2"), DeleteKey("App1", "key2")},
         "[App1]\r\nkey1=string1\r\nkey3=string3\r\n[App2]\r\nkey4=string4\r\n[App3]\r\nkey5=string5\r\n"},
        {"deleting sections", kBuiltUp, {DeleteSection("App1"), DeleteSection("App2")}, "[App3]\r\nkey5=string5\r\n"},
        {"a section left without keys stays", "[App3]\r\nkey5=string5\r\n", {DeleteKey("App3", "key5")}, "[App3]\r\n"},
        {"new section after bytes without a line end",
         "Data \0 before \0 first \0 section"s,
         {Write("section1", "key1", "string1")},
         "Data \0 before \0 first \0 section\r\n[section1]\r\nkey1=string1\r\n"s},
        {"new key before a trailing NUL line",
         kTrailingNul,
         {Write("s", "name5", "val5")},
         "[s]\r\nname1=val1\r\nname2=\r\nname3\r\nname4=val4\r\nname5=val5\r\n\0"s},
        {"new keys in the order written",
         "",
         {Write("S", "z", ""), Write("S", "a", ""), Write("S", "y", ""), Write("S", "b", "")},
         "[S]\r\nz=\r\na=\r\ny=\r\nb=\r\n"},
        {"existing keys replaced where they stand",
         "[S]\r\nb=value\r\na=value\r\n",
         {Write("S", "z", ""), Write("S", "b", ""), Write("S", "y", ""), Write("S", "a", "")},
         "[S]\r\nb=\r\na=\r\nz=\r\ny=\r\n"},
        {"names keep their spelling in the file, line end added",
         "[SectionName]\r\nTestKey=TestValue",
         {Write("SECTIONNAME", "TESTKEY", "TESTVALUE")},
         "[SectionName]\r\nTestKey=TESTVALUE\r\n"},
        {"value written verbatim", std::nullopt, {Write("S", "K", " \t\vvalue\v\t ")}, "[S]\r\nK= \t\vvalue\v\t \r\n"},
        {"names lose spaces, keep tabs",
         std::nullopt,
         {Write(" sec ", " key ", "V"), Write("\tsec\t", "\tkey\t", "V")},
         "[sec]\r\nkey=V\r\n[\tsec\t]\r\n\tkey\t=V\r\n"},
        {"semicolon section name", std::nullopt, {Write(";section", "K", "V")}, "[;section]\r\nK=V\r\n"},
        {"comment keys land after the last entry",
         "",
         {Write("S", "z", ""), Write("S", ";y", ""), Write("S", "a", ""), Write("S", ";b", ""), Write("S", ";c", "")},
         "[S]\r\nz=\r\na=\r\n;c=\r\n;b=\r\n;y=\r\n"},
        {"comments stay where they are",
         ";comment0\r\n[S]\r\n;comment1\r\nb=value\r\n;comment2\r\na=value\r\n",
         {Write("S", "z", ""), Write("S", ";x", ""), Write("S", "y", ""), Write("S", "a", ""), Write("S", "b", "")},
         ";comment0\r\n[S]\r\n;comment1\r\nb=\r\n;comment2\r\na=\r\nz=\r\ny=\r\n;x=\r\n"},
        {"deleted sections keep their comments",
         ";comment0\r\n[S]\r\n;comment1\r\n[S2]\r\n;comment2\r\n",
         {DeleteSection("S"), DeleteSection("S2")},
         ";comment0\r\n;comment1\r\n;comment2\r\n"},
        {"deleted section keeps blank and bare lines",
         "[s]\r\nk=1\r\n\r\nbare\r\n;c\r\n[t]\r\n",
         {DeleteSection("s")},
         "\r\nbare\r\n;c\r\n[t]\r\n"},
        {"only the first section of a name is deleted",
         "[s]\r\nk=1\r\n[t]\r\n[S]\r\nj=2",
         {DeleteSection(" S ")},
         "[t]\r\n[S]\r\nj=2"},
        {"a comment is no key", "[S]\r\n;key=V\r\n", {DeleteKey("S", ";key")}, "[S]\r\n;key=V\r\n"},
        {"deleting from a missing file creates nothing",
         std::nullopt,
         {DeleteKey("S", "K"), DeleteSection("S")},
         std::nullopt},
        {"deleting a missing section", kTwoSections, {DeleteSection("S3")}, kTwoSections},
        {"empty key", std::nullopt, {Write("S", "", ";comment")}, "[S]\r\n=;comment\r\n"},
        {"empty section name", "", {Write("", "K", "V")}, "[]\r\nK=V\r\n"},
        {"no line end added after LF", "\xFE\xFF\0\r\0\n"s, {Write("S", "K", "V")}, "\xFE\xFF\0\r\0\n[S]\r\nK=V\r\n"s},
        {"UTF-8 BOM is plain bytes", "\xEF\xBB\xBF", {Write("S", "K", "V")}, "\xEF\xBB\xBF\r\n[S]\r\nK=V\r\n"},
        {"UTF-16 BOM is plain bytes", "\xFF\xFE", {Write("S", "K", "V")}, "\xFF\xFE\r\n[S]\r\nK=V\r\n"},
        {"one mebibyte value", "", {Write("S", "K", mebibyte)}, "[S]\r\nK=" + mebibyte + "\r\n"},
        {"blanks around = dropped, indentation kept",
         "[s]\r\n\t k = old\r\n",
         {Write("s", "k", "new")},
         "[s]\r\n\t k=new\r\n"},
        {"new key before trailing blank lines",
         "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n",
         {Write("a", "z", "3")},
         "[a]\r\nx=1\r\nz=3\r\n\r\n[b]\r\ny=2\r\n"},
        {"new key before trailing comments", "[s]\r\n;c\r\n", {Write("s", "k", "v")}, "[s]\r\nk=v\r\n;c\r\n"},
        {"LF-only file keeps its line ends",
         "[s]\nk=1\nj=0\n",
         {Write("s", "k", "2"), Write("s", "n", "3")},
         "[s]\nk=2\nj=0\nn=3\r\n"},
        {"CR-only file keeps its line ends",
         "[s]\rk=1\r",
         {Write("s", "k", "2"), Write("s", "n", "3")},
         "[s]\rk=2\rn=3\r\n"},
        {"line end added before a new key", "[s]\r\na=1", {Write("s", "b", "2")}, "[s]\r\na=1\r\nb=2\r\n"},
        {"header at the end without a line end", "[s]", {Write("s", "k", "v")}, "[s]\r\nk=v\r\n"},
        {"bare line is no entry", "[s]\r\nname3\r\n", {Write("s", "name3", "v")}, "[s]\r\nname3=v\r\nname3\r\n"},
        {"first section of a name gets the key",
         "[s]\r\nk=1\r\n[s]\r\nj=2\r\n",
         {Write("s", "j", "3")},
         "[s]\r\nk=1\r\nj=3\r\n[s]\r\nj=2\r\n"},
        {"section names with ゾ",
         "[" + kZoon + "]\r\nk=v\r\n",
         {Write(kZoon, "k", "w"), Write(kZo, "k", "v")},
         "[" + kZoon + "]\r\nk=w\r\n[" + kZo + "]\r\nk=v\r\n"},
        {"ア and ヂ are different keys", "[s]\r\n" + kA + "=1\r\n", {Write("s", kDi, "2")},
         "[s]\r\n" + kA + "=1\r\n" + kDi + "=2\r\n"},
        {"NUL bytes kept", "\0x\r\n[s]\r\nk=a\0b\r\n\0"s, {Write("s", "j", "1")}, "\0x\r\n[s]\r\nk=a\0b\r\nj=1\r\n\0"s},
        {"huge line kept",
         "[s]\r\n" + hugeComment + "\r\nk=1",
         {Write("s", "k", "2"), Write("s", "j", "3")},
         "[s]\r\n" + hugeComment + "\r\nk=2\r\nj=3\r\n"},
        {"names and values that would add lines are refused",
         "[s]\r\nk=1\r\n",
         {Refused("s\r\nx", "k", "v"), Refused("s\n", "k", "v"), Refused("s\r", "k", "v"),
          Refused("sec]whoops", "k", "v"), Refused("sec]\r\nkey=value", "TestKey", "defaultValue"),
          Refused("s\x83", "k", "v"),
          Refused("s", "k\rx", "v"), Refused("s", "k\n", "v"), Refused("s", "k=x", "v"), Refused("s", "\t[x", "v"),
          Refused("s", "k", "v\r\nj=2"), Refused("s", "k", "v\n"), Refused("s", "k", "v\r")},
         "[s]\r\nk=1\r\n"},
        {"a refused write creates no file", std::nullopt, {Refused("sec]\r\nkey=value", "K", "V")}, std::nullopt},
    };
    TempFolder folder;
    for (std::size_t row = 0; row < std::size(cases); ++row) {
        const WriteCase& c = cases[row];
        SCOPED_TRACE("row " + std::to_string(row) + ": " + c.what);
        const std::string path = RowFile(folder, row);
        if (c.before)
            WriteBytes(path, *c.before);
        // Calls run in order on the same file, each checked against its expected return, before
        // the bytes are compared once.
        for (std::size_t call = 0; call < c.calls.size(); ++call) {
            SCOPED_TRACE("call " + std::to_string(call));
            EXPECT_EQ(Perform(path, c.calls[call]), c.calls[call].succeeds);
        }
        if (c.after)
            EXPECT_EQ(ReadBytes(path), *c.after);
        else
            EXPECT_FALSE(FileExists(path));
    }
}

TEST(ProfileWrite, ValuesReadBackByteForByte)
{
    TempFolder folder;
    const std::string path = folder.File("kavel.ini");
    // Two values end in a 0x5C trail byte, one holds a NUL, one is 65 537 bytes and one is empty.
    // Each write replaces the same key.
    const std::string values[] = {kSo, "\x95\x5C", "a\0b"s, std::string(65537, 'x'), "x", ""};
    for (const std::string& value : values) {
        // Only the first eight bytes go into the trace, keeping the long value out of failure
        // messages.
        SCOPED_TRACE(value.substr(0, 8));
        ASSERT_TRUE(profile::WriteString(path, "s", "k", value));
        EXPECT_EQ(profile::ReadString(path, "s", "k", "default"), value);
    }
}

TEST(ProfileWrite, KeepsThePermissions)
{
    TempFolder folder;
    const std::string path = folder.File("kavel.ini");
    WriteBytes(path, "[s]\r\nk=1\r\n");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);

    ASSERT_TRUE(profile::WriteString(path, "s", "k", "2"));

    EXPECT_EQ(ReadBytes(path), "[s]\r\nk=2\r\n");
    EXPECT_EQ(ModeOf(path), 0640u);
}

// Keys of several sections written together land in one replacement of the
// file, in order, or not at all.
TEST(ProfileWriteEntries, SeveralSectionsInOneReplacement)
{
    // replacements counts how often the call replaced kavel.ini: 1 for a batch that changes
    // anything, and 0 when nothing changes or the batch is refused.
    struct Case {
        const char* what;
        std::string before;
        std::vector<profile::Entry> entries;
        std::string after;
        int replacements;
        const char* reason = nullptr;  // the FileError's reason when refused
    };
    // " A " names section a, so y joins x there. Entries already stored cause no replacement. One
    // refused value holding CRLF keeps x=2 out of the file as well.
    const Case cases[] = {
        {"two sections, one new", "[list]\r\nclick=0\r\n",
         {{"list", "click", "1"}, {"user", "pane", "1"}},
         "[list]\r\nclick=1\r\n[user]\r\npane=1\r\n", 1},
        {"keys of one section around another's", "[b]\r\nk=1\r\n[a]\r\n",
         {{"a", "x", "1"}, {"b", "k", "2"}, {" A ", "y", "3"}},
         "[b]\r\nk=2\r\n[a]\r\nx=1\r\ny=3\r\n", 1},
        {"nothing new is no write", "[a]\r\nx=1\r\n[b]\r\ny=2\r\n",
         {{"b", "y", "2"}, {"a", "x", "1"}},
         "[a]\r\nx=1\r\n[b]\r\ny=2\r\n", 0},
        {"a refused entry keeps the others out", "[a]\r\nx=1\r\n",
         {{"a", "x", "2"}, {"b", "y", "2\r\nz=3"}},
         "[a]\r\nx=1\r\n", 0, "名前または値に改行などの使えない文字が含まれています。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string path = folder.File("kavel.ini");
        WriteBytes(path, c.before);
        // Started after the starting bytes are written, so only the call's own replacements count.
        kavel::test::FileReplacements replacements(folder.path(), "kavel.ini");
        try {
            profile::WriteEntriesOrRaise(path, c.entries);
            // Reached only when no exception was thrown, so a row that expects a refusal fails
            // here.
            EXPECT_EQ(c.reason, nullptr);
        } catch (const kavel::FileError& error) {
            // An unexpected FileError stops the row and shows its message.
            ASSERT_NE(c.reason, nullptr) << error.what();
            EXPECT_EQ(error.path(), path);
            EXPECT_EQ(error.reason(), c.reason);
        }
        // Checked whether the call threw or not: a refusal must leave the file as it was.
        EXPECT_EQ(ReadBytes(path), c.after);
        EXPECT_EQ(replacements.Count(), c.replacements);
    }
}

TEST(ProfileWriteEntries, AReadOnlyFileIsReportedWithItsReason)
{
    TempFolder folder;
    const std::string path = folder.File("kavel.ini");
    const std::string bytes = "[a]\r\nx=1\r\n";
    WriteBytes(path, bytes);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    // The first entry matches the stored value and the second is new, so the batch needs a write
    // the read-only file can't take.
    const profile::Entry entries[] = {{"a", "x", "1"}, {"b", "y", "1"}};
    try {
        profile::WriteEntriesOrRaise(path, entries);
        ADD_FAILURE() << "no error";
    } catch (const kavel::FileError& error) {
        EXPECT_EQ(error.path(), path);
        EXPECT_EQ(error.reason(), "ファイルは読み取り専用です。");
    }
    EXPECT_EQ(ReadBytes(path), bytes);
}

TEST(ProfileWriteFailure, ReadOnlyFileTakesOnlyWritesThatChangeNothing)
{
    // succeeds is the expected return: writes that would leave the bytes unchanged succeed without
    // touching the file, and the rest fail.
    struct Case {
        const char* what;
        std::function<bool(const std::string& path)> write;
        bool succeeds;
    };
    // Names match after trimming spaces and regardless of ASCII case, so " S" and "K " with 1
    // match the stored entry.
    const Case cases[] = {
        {"a new value", [](const std::string& p) { return profile::WriteString(p, "s", "k", "2"); }, false},
        {"a new key", [](const std::string& p) { return profile::WriteString(p, "s", "n", "1"); }, false},
        {"the stored value", [](const std::string& p) { return profile::WriteString(p, "s", "k", "1"); }, true},
        {"the stored value, names in other case",
         [](const std::string& p) { return profile::WriteString(p, " S", "K ", "1"); }, true},
        {"an existing key deleted", [](const std::string& p) { return profile::DeleteKey(p, "s", "k"); }, false},
        {"the section deleted", [](const std::string& p) { return profile::DeleteSection(p, "s"); }, false},
        {"a missing key deleted", [](const std::string& p) { return profile::DeleteKey(p, "s", "missing"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string path = folder.File("kavel.ini");
        const std::string bytes = "[s]\r\nk=1\r\n";
        WriteBytes(path, bytes);
        ASSERT_EQ(::chmod(path.c_str(), 0444), 0);

        EXPECT_EQ(c.write(path), c.succeeds);

        EXPECT_EQ(ReadBytes(path), bytes);
        // The bytes and the 0444 mode must both stay, whichever way the call went.
        EXPECT_EQ(ModeOf(path), 0444u);
    }
}

TEST(ProfileWriteFailure, MissingFolderIsNotCreated)
{
    TempFolder folder;
    const std::string missing = folder.File("missing");

    EXPECT_FALSE(profile::WriteString(missing + "/kavel.ini", "s", "k", "v"));

    EXPECT_FALSE(FileExists(missing));
}

TEST(ProfileWriteFailure, FullDiskKeepsTheOldFileAndNoTemporaryFile)
{
    TempFolder folder;
    const std::string path = folder.File("kavel.ini");
    const std::string bytes = "[s]\r\nk=1\r\n";
    WriteBytes(path, bytes);

    bool written = true;
    {
        // While in scope, the limit lets no file grow past 16 bytes, so the new content of over
        // 1000 bytes can't be written.
        kavel::test::ScopedFileSizeLimit limit(16);
        written = profile::WriteString(path, "s", "k", std::string(1000, 'v'));
    }

    EXPECT_FALSE(written);
    EXPECT_EQ(ReadBytes(path), bytes);
    // The folder must hold only kavel.ini, so no partly written new file may remain.
    EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string> {"kavel.ini"});
    EXPECT_EQ(profile::ReadString(path, "s", "k", ""), "1");
}

// Another program changes the file between two reads; the second read must
// see the change even when size and modification time give nothing away.
TEST(ProfileFreshness, SeesChangesWithinTheSameSecond)
{
    TempFolder folder;
    const std::string path = folder.File("kavel.ini");
    const std::string other = folder.File("other.ini");
    // Every version below gets this same whole-second time, so the modification time never tells
    // them apart.
    const timespec thisSecond = SecondsFromNow(0);

    // "old", "new" and "ren" are all three bytes, so each version is 12 bytes long and the size
    // gives nothing away either.
    WriteBytes(path, "[s]\r\nk=old\r\n");
    SetModified(path, thisSecond);
    EXPECT_EQ(profile::ReadString(path, "s", "k", ""), "old");
    // The second read of unchanged bytes is where a cached result would be used.
    EXPECT_EQ(profile::ReadString(path, "s", "k", ""), "old");

    WriteBytes(path, "[s]\r\nk=new\r\n");
    SetModified(path, thisSecond);
    EXPECT_EQ(profile::ReadString(path, "s", "k", ""), "new");

    WriteBytes(other, "[s]\r\nk=ren\r\n");
    SetModified(other, thisSecond);
    // The rename puts a different file under the same name, with the same size and time.
    ASSERT_EQ(std::rename(other.c_str(), path.c_str()), 0);
    EXPECT_EQ(profile::ReadString(path, "s", "k", ""), "ren");
}

TEST(ProfileFreshness, SeesChangesToSettledFiles)
{
    TempFolder folder;
    // Stamped a minute back, so every file looks long unchanged before the reads.
    const timespec aMinuteAgo = SecondsFromNow(-60);
    std::vector<std::string> paths;
    for (int file = 0; file < 6; ++file) {
        paths.push_back(folder.File("f" + std::to_string(file) + ".ini"));
        WriteBytes(paths.back(), "[s]\r\nk=" + std::to_string(file) + "\r\n");
        SetModified(paths.back(), aMinuteAgo);
    }
    // Two rounds over six files, so the second round reads each file again after it has been read
    // once.
    for (int round = 0; round < 2; ++round)
        for (int file = 0; file < 6; ++file)
            EXPECT_EQ(profile::ReadInt(paths[file], "s", "k", -1), file);

    // No new stamp here, so this change also moves the modification time.
    WriteBytes(paths[0], "[s]\r\nk=9\r\n");
    EXPECT_EQ(profile::ReadInt(paths[0], "s", "k", -1), 9);

    WriteBytes(folder.File("new.ini"), "[s]\r\nk=8\r\n");
    SetModified(folder.File("new.ini"), aMinuteAgo);
    ASSERT_EQ(std::rename(folder.File("new.ini").c_str(), paths[1].c_str()), 0);
    EXPECT_EQ(profile::ReadInt(paths[1], "s", "k", -1), 8);

    // A removed file gives the default again.
    ASSERT_EQ(std::remove(paths[2].c_str()), 0);
    EXPECT_EQ(profile::ReadInt(paths[2], "s", "k", -1), -1);
}

TEST(ProfileSnapshot, KeepsTheStateItWasLoadedFrom)
{
    TempFolder folder;
    const std::string path = folder.File("kavel.ini");
    WriteBytes(path, "[s]\r\nk=1\r\n");

    const profile::Snapshot before = profile::Snapshot::Load(path);
    ASSERT_TRUE(profile::WriteString(path, "s", "k", "2"));
    // Default-constructed, then assigned from before after the file has changed, so the copy must
    // hold before's bytes, not the file's.
    profile::Snapshot copy;
    copy = before;

    EXPECT_EQ(before.ReadInt("s", "k", 0), 1);
    EXPECT_EQ(copy.ReadString("s", "k", ""), "1");
    EXPECT_EQ(profile::Snapshot::Load(path).ReadInt("s", "k", 0), 2);
    // A default Snapshot answers like an empty file, and the default loses its trailing space.
    EXPECT_EQ(profile::Snapshot().ReadString("s", "k", "none "), "none");
}

}  // namespace
