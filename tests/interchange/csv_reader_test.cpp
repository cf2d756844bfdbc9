#include "contact_printing.h"
#include "interchange/contact_reader.h"
#include "interchange/csv_table.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace kavel::interchange {
namespace {

const std::vector<KavelColumnTitle> kKavelTitles = {
    {"名前", ContactField::Name},          {"グループ名", ContactField::Group}, {"URL", ContactField::Url},
    {"メールアドレス", ContactField::Mail}, {"性別", ContactField::Sex},        {"血液型", ContactField::BloodType},
    {"年齢", ContactField::Age},           {"住所", ContactField::Address},     {"電話", ContactField::Phone},
    {"メモ１", ContactField::Memo1},       {"メモ２", ContactField::Memo2},     {"氏名", ContactField::Name},
};

ContactSource ReadFixture(std::string_view name)
{
    return ReadContacts(test::ReadFixture("interchange/" + std::string(name)), kKavelTitles);
}

TEST(CsvReaderTest, ThunderbirdExport)
{
    const ContactSource source = ReadFixture("thunderbird.csv");
    EXPECT_EQ(source.format, SourceFormat::ThunderbirdCsv);
    EXPECT_EQ(source.encoding, SourceEncoding::Utf8);
    ASSERT_EQ(source.contacts.size(), 2u);

    Contact taro;
    taro.name = "山田 太郎";
    taro.mail = "taro@example.jp";
    taro.phone = "090-1234-5678";
    taro.address = "日本 〒100-0001 東京都千代田区千代田1-1";
    taro.url = "https://example.jp/taro";
    taro.memoPage = "大学の同級生\n趣味は山登り";
    taro.extras = {{"Work Phone", "03-1111-2222"}, {"Nickname", "たろちゃん"},
                   {"Secondary Email", "taro.yamada@example.com"}, {"Birth Year", "1980"},
                   {"Birth Month", "4"}, {"Birth Day", "1"}};
    EXPECT_EQ(source.contacts[0], taro);

    Contact hanako;
    hanako.name = "佐藤 花子";
    hanako.mail = "hanako@example.jp";
    hanako.address = "1 Main St, Apt 2, Springfield, IL 62701";
    EXPECT_EQ(source.contacts[1], hanako);

    const std::vector<FieldMapping> mappings = {
        {"First Name", ContactField::Name},       {"Last Name", ContactField::Name},
        {"Display Name", ContactField::Name},     {"Primary Email", ContactField::Mail},
        {"Work Phone", ContactField::Phone},      {"Home Phone", ContactField::Phone},
        {"Mobile Number", ContactField::Phone},   {"Home Address", ContactField::Address},
        {"Home Address 2", ContactField::Address}, {"Home City", ContactField::Address},
        {"Home State", ContactField::Address},    {"Home ZipCode", ContactField::Address},
        {"Home Country", ContactField::Address},  {"Web Page 1", ContactField::Url},
        {"Notes", ContactField::MemoPage}};
    EXPECT_EQ(source.mappings, mappings);
    EXPECT_EQ(source.unmapped, (std::vector<std::string>{"Nickname", "Secondary Email", "Birth Year", "Birth Month",
                                                         "Birth Day"}));
}

TEST(CsvReaderTest, GoogleContactsExport)
{
    const ContactSource source = ReadFixture("google.csv");
    EXPECT_EQ(source.format, SourceFormat::GoogleCsv);
    ASSERT_EQ(source.contacts.size(), 2u);

    Contact ichiro;
    ichiro.name = "鈴木 一郎";
    ichiro.mail = "ichiro@example.org";
    ichiro.phone = "090-9999-0000";
    ichiro.url = "https://ichiro.example.org/";
    ichiro.address = "〒150-0001 東京都渋谷区神宮前1-2-3";
    ichiro.memoPage = "ゴルフ仲間";
    ichiro.group = "取引先";
    ichiro.extras = {{"Phone 1 - Value", "03-9999-0000"},    {"Labels", "ゴルフ"},
                     {"Phonetic First Name", "いちろう"},     {"Phonetic Last Name", "すずき"},
                     {"Organization Name", "株式会社例"},     {"Birthday", "1975-06-15"},
                     {"E-mail 2 - Value", "ichiro.s@example.com"}};
    EXPECT_EQ(source.contacts[0], ichiro);

    // Only Google's own labels: no group.
    Contact john;
    john.name = "Doe John";
    john.mail = "john@example.com";
    EXPECT_EQ(source.contacts[1], john);
    EXPECT_EQ(source.unmapped, (std::vector<std::string>{"Phonetic First Name", "Phonetic Last Name",
                                                         "Organization Name", "Birthday", "Photo",
                                                         "E-mail 2 - Value"}));
}

TEST(CsvReaderTest, OlderGoogleLayoutWithBom)
{
    const ContactSource source = ReadFixture("google-legacy.csv");
    EXPECT_EQ(source.format, SourceFormat::GoogleCsv);
    EXPECT_EQ(source.encoding, SourceEncoding::Utf8WithBom);
    ASSERT_EQ(source.contacts.size(), 2u);

    Contact misaki;
    misaki.name = "高橋 美咲";
    misaki.sex = ContactSex::Female;
    misaki.group = "同僚";
    misaki.mail = "misaki@example.jp";
    misaki.phone = "070-1111-2222";
    misaki.extras = {{"Yomi Name", "たかはし みさき"}};
    EXPECT_EQ(source.contacts[0], misaki);

    Contact ken;
    ken.name = "Ito Ken";
    ken.sex = ContactSex::Male;
    ken.mail = "ken@example.com";
    ken.extras = {{"Birthday", "1990-01-02"}};
    EXPECT_EQ(source.contacts[1], ken);
}

TEST(CsvReaderTest, KavelExportInCp932)
{
    const ContactSource source = ReadFixture("kavel-export.csv");
    EXPECT_EQ(source.format, SourceFormat::KavelCsv);
    EXPECT_EQ(source.encoding, SourceEncoding::Cp932);
    ASSERT_EQ(source.contacts.size(), 3u);

    Contact taro;
    taro.name = "山田　太郎";
    taro.group = "友人";
    taro.url = "http://example.jp/";
    taro.mail = "taro@example.jp";
    taro.sex = ContactSex::Male;
    taro.bloodType = "A";
    taro.age = "45";
    taro.address = "東京都千代田区千代田1-1, 101号";
    taro.phone = "03-1111-2222";
    taro.memo1 = "会議で \"先生\" と呼ばれる";
    taro.memo2 = "二つ目";
    EXPECT_EQ(source.contacts[0], taro);
    EXPECT_EQ(source.contacts[1].sex, ContactSex::Female);
    EXPECT_EQ(source.contacts[2].sex, ContactSex::Unknown);
    EXPECT_EQ(source.contacts[2].name, "ソニー　次郎");
    EXPECT_EQ(source.contacts[2].bloodType, "O");
    EXPECT_EQ(source.mappings.front(), (FieldMapping{"名前", ContactField::Name}));
    EXPECT_EQ(source.mappings.back(), (FieldMapping{"メモ２", ContactField::Memo2}));
    EXPECT_TRUE(source.unmapped.empty());
}

TEST(CsvReaderTest, KavelExportWithTheUsersOwnTitles)
{
    // A user title ("氏名") among default ones, a cell past the header.
    const ContactSource source = ReadContacts("氏名,電話\r\n北川,011\r\n南,022,余り\r\n", kKavelTitles);
    EXPECT_EQ(source.format, SourceFormat::KavelCsv);
    ASSERT_EQ(source.contacts.size(), 2u);
    EXPECT_EQ(source.contacts[0].name, "北川");
    EXPECT_EQ(source.contacts[1].phone, "022");
    EXPECT_EQ(source.contacts[1].extras, (std::vector<std::pair<std::string, std::string>>{{"列3", "余り"}}));
    EXPECT_EQ(source.unmapped, std::vector<std::string>{"列3"});
}

TEST(CsvReaderTest, UnknownHeaderNamesWhatWasExpected)
{
    for (const std::string& bytes : std::vector<std::string>{"a,b,c\r\n1,2,3\r\n", "名前,住所,趣味\r\n",
                                                            std::string("\0\0\0", 3), "\xFF\xFE" "a"}) {
        try {
            ReadContacts(bytes, kKavelTitles);
            ADD_FAILURE() << "no error";
        } catch (const ContactFormatError& error) {
            const std::string message = error.what();
            if (bytes.starts_with("\xFF\xFE")) {
                EXPECT_NE(message.find("UTF-16"), std::string::npos) << message;
            } else {
                EXPECT_NE(message.find("Primary Email"), std::string::npos) << message;
                EXPECT_NE(message.find("E-mail 1 - Value"), std::string::npos) << message;
                EXPECT_NE(message.find("名前"), std::string::npos) << message;
            }
        }
    }
}

TEST(CsvReaderTest, UndecodableBytesBecomeReplacementCharacters)
{
    // Neither UTF-8 nor whole CP932: a lone lead byte at the end.
    const ContactSource source = ReadContacts("\x96\xBC\x91\x4F\r\n\x8A\xBF\x81\r\n", {{"名前", ContactField::Name}});
    EXPECT_EQ(source.encoding, SourceEncoding::Cp932);
    ASSERT_EQ(source.contacts.size(), 1u);
    EXPECT_EQ(source.contacts[0].name, "漢\uFFFD");
}

struct TableCase {
    const char* what;
    std::string text;
    std::vector<CsvRow> rows;
};

TEST(CsvTableTest, QuotedFieldsAndLineBreaks)
{
    const std::vector<TableCase> cases = {
        {"plain, CR LF", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"LF and a lone CR, no last line break", "a\nb\rc", {{"a"}, {"b"}, {"c"}}},
        {"quoted comma and doubled quote", "\"a,b\",\"say \"\"hi\"\"\"", {{"a,b", "say \"hi\""}}},
        {"line breaks inside quotes", "\"1\r\n2\",\"3\n4\"\r\nx", {{"1\r\n2", "3\n4"}, {"x"}}},
        {"empty fields and empty lines", "\r\n,,\r\n\r\na,\r\n", {{"", "", ""}, {"a", ""}}},
        {"a quote inside an unquoted field", "ab\"c,d", {{"ab\"c", "d"}}},
        {"an unclosed quote runs to the end", "\"abc,\r\nd", {{"abc,\r\nd"}}},
        {"an empty quoted field", "\"\",x", {{"", "x"}}},
    };
    for (const TableCase& c : cases)
        EXPECT_EQ(ParseCsv(c.text), c.rows) << c.what;
}

}  // namespace
}  // namespace kavel::interchange
