#include "large_address_book.h"

#include "platform/cp932.h"
#include "platform/program_folder.h"
#include "storage/records.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <span>

namespace kavel::bench {

namespace {

using cp932::Literal;

std::string GroupCode(int n)
{
    char code[16];
    std::snprintf(code, sizeof code, "07eb0e0a%02x%02x", n / 100, n % 100);
    return code;
}

}  // namespace

LargeAddressBook& LargeAddressBook::Get()
{
    static LargeAddressBook book;
    return book;
}

void LargeAddressBook::WriteUserFile(const std::string& bytes) const
{
    std::ofstream(m_folder + "/kavel.dat", std::ios::binary) << bytes;
}

LargeAddressBook::LargeAddressBook()
{
    m_folder = (std::filesystem::temp_directory_path() / "kavel-bench-address-book").string();
    std::filesystem::remove_all(m_folder);
    std::filesystem::create_directories(m_folder);
    SetProgramFolder(m_folder);

    const std::string families[] = {Literal("山田"), Literal("鈴木"), Literal("佐藤"),
                                    Literal("高橋"), Literal("田中"), Literal("渡辺")};
    const std::string givens[] = {Literal("太郎"), Literal("花子"), Literal("一郎"),
                                  Literal("美咲"), Literal("健太"), Literal("さくら")};
    const std::string towns[] = {Literal("東京都新宿区西新宿二丁目８番１号"),
                                 Literal("大阪府大阪市北区中之島一丁目３番２０号"),
                                 Literal("北海道札幌市中央区北一条西二丁目")};
    const std::string friendMemo = Literal("友人");

    std::string ini = "[app]\r\nrun=1\r\nverion=21\r\n[list]\r\n";
    const char* titles[] = {"名前,0,1,100", "グループ名,1,1,100", "URL,4,0,100", "メールアドレス,3,0,100",
                            "性別,2,0,100", "血液型,6,1,100",     "年齢,5,1,100", "住所,7,1,100",
                            "電話,8,1,100", "メモ１,9,1,100",     "メモ２,10,1,100"};
    for (int n = 1; n <= 11; ++n)
        ini += "title" + std::to_string(n) + "=" + Literal(titles[n - 1]) + "\r\n";
    ini += "[tree]\r\n";
    for (int n = 1; n <= kGroups; ++n) {
        const std::string number = std::to_string(n);
        ini += "code" + number + "=" + GroupCode(n) + "\r\nname" + number + "=" + Literal("グループ") + number +
               "\r\nurl" + number + "=http://example.jp/g" + number + "\r\nmemo" + number + "=" +
               Literal("メモ") + "\r\n";
    }
    std::ofstream(m_folder + "/kavel.ini", std::ios::binary) << ini;

    for (int i = 0; i < kPeople; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "07eb0f%08x", i);
        const std::string name = families[i % 6] + " " + givens[(i / 6) % 6];
        const std::string group = GroupCode(1 + i % kGroups);
        const std::string sex = std::to_string(i % 3);
        const std::string mail = "user" + std::to_string(i) + "@example.jp";
        const std::string_view fields[] = {code, name, group, sex, "A", mail, "",
                                           "42", towns[i % 3], "03-1234-5678", friendMemo, ""};
        if (i)
            currentFormat += "\r\n";
        AppendQuotedRecord(currentFormat, fields);
        if (i < 10000) {
            if (i)
                oldFormat += "\r\n";
            AppendQuotedRecord(oldFormat, std::span(fields).subspan(1));
        }
    }
    WriteUserFile(currentFormat);
}

}  // namespace kavel::bench
