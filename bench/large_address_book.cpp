/*
 * Generates the benchmark address books on disk. SettingsText builds kavel.ini with twelve list
 * titles and kGroups groups, and WritePeople writes the kavel.dat lines through AppendQuotedRecord
 * in blocks. Get keeps one book per people count in a static map for the whole process; it builds
 * each book on first request in a temporary folder named after the count. The constructor keeps a
 * copy of the generated kavel.dat beside the file, so RestoreUserFile can put it back after a
 * benchmark writes to kavel.dat or after WriteOldFormatUserFile replaces it.
 */
#include "large_address_book.h"

#include "platform/cp932.h"
#include "platform/program_folder.h"
#include "storage/records.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <span>

namespace kavel::bench {

namespace {

using cp932::Literal;

// Two hex digits come from n / 100 and two from n % 100. For example, n = 150 appends "01" and
// "32". For n up to kGroups both values fit two digits, so each code is 14 characters, fits the
// buffer and differs from every other group's code.
std::string GroupCode(int n)
{
    char code[16];
    std::snprintf(code, sizeof code, "07eb0e0a%02x%02x", n / 100, n % 100);
    return code;
}

std::string SettingsText()
{
    std::string ini = "[app]\r\nrun=1\r\nverion=21\r\n[list]\r\n";
    const char* titles[] = {"名前,0,1,100", "グループ名,1,1,100", "URL,4,0,100", "メールアドレス,3,0,100",
                            "性別,2,0,100", "血液型,6,1,100",     "年齢,5,1,100", "住所,7,1,100",
                            "電話,8,1,100", "メモ１,9,1,100",     "メモ２,10,1,100", "ふりがな,11,1,100"};
    for (int n = 1; n <= 12; ++n)
        ini += "title" + std::to_string(n) + "=" + Literal(titles[n - 1]) + "\r\n";
    ini += "[tree]\r\n";
    // Groups are numbered 1 to kGroups, the same range WritePeople uses in GroupCode(1 + i %
    // kGroups), so every person's group code is found in the tree.
    for (int n = 1; n <= kGroups; ++n) {
        const std::string number = std::to_string(n);
        ini += "code" + number + "=" + GroupCode(n) + "\r\nname" + number + "=" + Literal("グループ") + number +
               "\r\nurl" + number + "=http://example.jp/g" + number + "\r\nmemo" + number + "=" +
               Literal("メモ") + "\r\n";
    }
    return ini;
}

// Writes the lines of the first `people` people, with or without the code
// column, in blocks of about a megabyte. Every other person has a reading,
// as a book kept partly before readings came does.
void WritePeople(const std::filesystem::path& path, int people, bool withCode)
{
    const std::string families[] = {Literal("山田"), Literal("鈴木"), Literal("佐藤"),
                                    Literal("高橋"), Literal("田中"), Literal("渡辺")};
    const std::string givens[] = {Literal("太郎"), Literal("花子"), Literal("一郎"),
                                  Literal("美咲"), Literal("健太"), Literal("さくら")};
    const std::string familyReadings[] = {Literal("やまだ"), Literal("すずき"), Literal("さとう"),
                                          Literal("たかはし"), Literal("たなか"), Literal("わたなべ")};
    const std::string givenReadings[] = {Literal("たろう"), Literal("はなこ"), Literal("いちろう"),
                                         Literal("みさき"), Literal("けんた"), Literal("さくら")};
    const std::string towns[] = {Literal("東京都新宿区西新宿二丁目８番１号"),
                                 Literal("大阪府大阪市北区中之島一丁目３番２０号"),
                                 Literal("北海道札幌市中央区北一条西二丁目")};
    const std::string friendMemo = Literal("友人");

    std::ofstream out(path, std::ios::binary);
    std::string block;
    for (int i = 0; i < people; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "07eb0f%08x", i);
        // The family name cycles with i and the given name every six people, giving 36
        // combinations. For example, i = 7 gives families[1] and givens[1].
        const std::string name = families[i % 6] + " " + givens[(i / 6) % 6];
        const std::string group = GroupCode(1 + i % kGroups);
        const std::string sex = std::to_string(i % 3);
        const std::string mail = "user" + std::to_string(i) + "@example.jp";
        // A reading is written only in the format with codes and only for even i. The old format
        // never has one.
        const std::string reading = withCode && i % 2 == 0 ? familyReadings[i % 6] + " " + givenReadings[(i / 6) % 6] : "";
        const std::string_view fields[] = {code, name, group, sex, "A", mail, "",
                                           "42", towns[i % 3], "03-1234-5678", friendMemo, "", reading};
        // The separator goes before each line except the first, so the file ends without a line
        // break.
        if (i)
            block += "\r\n";
        // An empty reading drops the last field. With codes, odd people get twelve fields and even
        // people thirteen; the old format also drops the code, leaving eleven.
        const std::span<const std::string_view> record =
            std::span(fields).first(std::size(fields) - (reading.empty() ? 1 : 0));
        AppendQuotedRecord(block, withCode ? record : record.subspan(1));
        // Flushing past 1 << 20 bytes keeps memory bounded at any people count. The last partial
        // block is written after the loop.
        if (block.size() > (1 << 20)) {
            out << block;
            block.clear();
        }
    }
    out << block;
}

std::filesystem::path GeneratedUserFile(const std::string& folder)
{
    return std::filesystem::path(folder) / "kavel.dat.generated";
}

}  // namespace

void WriteAddressBook(const std::filesystem::path& folder, int people)
{
    std::ofstream(folder / "kavel.ini", std::ios::binary) << SettingsText();
    WritePeople(folder / "kavel.dat", people, true);
}

LargeAddressBook& LargeAddressBook::Get(int people)
{
    // Each book lives until the process ends, so its files are generated only once per people
    // count.
    static std::map<int, std::unique_ptr<LargeAddressBook>> books;
    std::unique_ptr<LargeAddressBook>& book = books[people];
    if (!book)
        book.reset(new LargeAddressBook(people));
    // The program folder is set on every call, cached or not, so the book from the latest Get is
    // the one in use.
    SetProgramFolder(book->m_folder);
    return *book;
}

void LargeAddressBook::RestoreUserFile() const
{
    std::filesystem::copy_file(GeneratedUserFile(m_folder), std::filesystem::path(m_folder) / "kavel.dat",
                               std::filesystem::copy_options::overwrite_existing);
}

void LargeAddressBook::WriteOldFormatUserFile() const
{
    // The count is capped, so a book of 100,000 people writes only its first 10,000 in the old
    // format.
    WritePeople(std::filesystem::path(m_folder) / "kavel.dat", std::min(m_people, kOldFormatPeople), false);
}

LargeAddressBook::LargeAddressBook(int people) : m_people(people)
{
    m_folder = (std::filesystem::temp_directory_path() / ("kavel-bench-address-book-" + std::to_string(people)))
                   .string();
    // Removing the folder wipes anything left there by an earlier run before the book is written
    // fresh.
    std::filesystem::remove_all(m_folder);
    std::filesystem::create_directories(m_folder);
    WriteAddressBook(m_folder, people);
    // The folder was just emptied, so no earlier copy exists and copy_file needs no overwrite
    // option.
    std::filesystem::copy_file(std::filesystem::path(m_folder) / "kavel.dat", GeneratedUserFile(m_folder));
}

}  // namespace kavel::bench
