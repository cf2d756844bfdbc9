#include "contact_printing.h"
#include "interchange/contact_reader.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace kavel::interchange {
namespace {

using Extras = std::vector<std::pair<std::string, std::string>>;

ContactSource Read(std::string_view bytes)
{
    return ReadContacts(bytes, {});
}

ContactSource ReadFixture(std::string_view name)
{
    return Read(test::ReadFixture("interchange/" + std::string(name)));
}

TEST(VCardReaderTest, AppleCardsWithFoldedAndQuotedPrintableLines)
{
    const ContactSource source = ReadFixture("apple-3.0.vcf");
    EXPECT_EQ(source.format, SourceFormat::VCard);
    EXPECT_EQ(source.encoding, SourceEncoding::Utf8);
    ASSERT_EQ(source.contacts.size(), 2u);

    Contact taro;
    taro.name = "山田 太郎";
    taro.mail = "taro@example.jp";
    taro.phone = "090-1234-5678";
    taro.address = "日本 〒100-0001 東京都千代田区千代田1-1";
    taro.url = "https://example.jp/~taro";
    taro.memoPage = "大学の同級生\n趣味は山登り";
    taro.group = "友人";
    taro.extras = {{"ORG", "株式会社サンプル 営業部"},
                   {"EMAIL (INTERNET,WORK)", "t.yamada@example.co.jp"},
                   {"URL (ブログ)", "https://blog.example.jp/taro"},
                   {"CATEGORIES", "大学"},
                   {"X-PHONETIC-FIRST-NAME", "たろう"},
                   {"X-PHONETIC-LAST-NAME", "やまだ"},
                   {"BDAY", "1980-04-01"}};
    EXPECT_EQ(source.contacts[0], taro);

    Contact john;
    john.name = "Dr. John Q. Smith";
    john.mail = "john.smith@example.com";
    john.phone = "+1-555-0100";
    john.address = "Suite 400, 100 Main Street, Springfield, IL 62701, USA";
    john.memoPage = "Met at the conference, 2019.\nCall before noon; mornings are busy.";
    EXPECT_EQ(source.contacts[1], john);

    const std::vector<FieldMapping> mappings = {
        {"N", ContactField::Name},          {"FN", ContactField::Name},       {"EMAIL", ContactField::Mail},
        {"TEL", ContactField::Phone},       {"ADR", ContactField::Address},   {"URL", ContactField::Url},
        {"NOTE", ContactField::MemoPage},   {"CATEGORIES", ContactField::Group}};
    EXPECT_EQ(source.mappings, mappings);
    const std::vector<std::string> unmapped = {"ORG", "X-PHONETIC-FIRST-NAME", "X-PHONETIC-LAST-NAME", "BDAY", "PHOTO"};
    EXPECT_EQ(source.unmapped, unmapped);
}

TEST(VCardReaderTest, PhoneExportInShiftJis)
{
    const ContactSource source = ReadFixture("phone-2.1.vcf");
    EXPECT_EQ(source.encoding, SourceEncoding::Cp932);
    ASSERT_EQ(source.contacts.size(), 2u);

    Contact hanako;
    hanako.name = "佐藤　花子";
    hanako.phone = "09012345678";
    hanako.mail = "hanako@docomo.example.ne.jp";
    hanako.address = "〒100-0001 東京都千代田区千代田1-2-3";
    hanako.memoPage = "誕生日は５月５日\n辛いものが苦手";
    hanako.group = "家族";
    hanako.extras = {{"SOUND (X-IRMC-N)", "ｻﾄｳ ﾊﾅｺ"}, {"TEL (HOME)", "0312345678"}};
    EXPECT_EQ(source.contacts[0], hanako);

    // No FN: the name from N; 8-bit text without CHARSET is taken as CP932,
    // and the 0x5C in "ソ" is no escape.
    Contact ichiro;
    ichiro.name = "ソノダ 一郎";
    ichiro.phone = "080-0000-1111";
    ichiro.memoPage = "表示は全角　ソフト";
    EXPECT_EQ(source.contacts[1], ichiro);
    EXPECT_EQ(source.unmapped, std::vector<std::string>{"SOUND"});
}

TEST(VCardReaderTest, VersionFourCard)
{
    const ContactSource source = ReadFixture("contacts-4.0.vcf");
    ASSERT_EQ(source.contacts.size(), 1u);
    Contact ichiro;
    ichiro.name = "鈴木 一郎";
    ichiro.sex = ContactSex::Male;
    ichiro.mail = "ichiro@example.org";
    ichiro.phone = "+81-90-9999-0000";
    ichiro.address = "〒150-0001 東京都渋谷区神宮前1-2-3 青山ビル 4F";
    ichiro.url = "https://ichiro.example.org/";
    ichiro.group = "取引先";
    ichiro.memoPage = "第一行\n第二行";
    ichiro.code = "urn:uuid:4fbe8971-0bc3-424c-9c26-36c3e1eff6b1";
    ichiro.extras = {{"CATEGORIES", "ゴルフ"}};
    EXPECT_EQ(source.contacts[0], ichiro);
    EXPECT_TRUE(source.unmapped.empty());
}

// One property line inside a card, and what it makes of the field it fills.
struct PropertyCase {
    const char* what;
    std::string lines;
    std::string Contact::*field;
    std::string expected;
};

class VCardPropertyTest : public testing::TestWithParam<PropertyCase> {};

TEST_P(VCardPropertyTest, FillsTheField)
{
    const PropertyCase& c = GetParam();
    const ContactSource source = Read("BEGIN:VCARD\r\nVERSION:3.0\r\n" + c.lines + "END:VCARD\r\n");
    ASSERT_EQ(source.contacts.size(), 1u);
    EXPECT_EQ(source.contacts[0].*(c.field), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Properties, VCardPropertyTest,
    testing::Values(
        PropertyCase{"lower-case name and group", "item1.email;type=home:a@example.jp\r\n", &Contact::mail,
                     "a@example.jp"},
        PropertyCase{"LF line ends, fold with a tab", "FN:Ab\n\tcd\n", &Contact::name, "Abcd"},
        PropertyCase{"escapes", "FN:a\\,b\\;c\\\\d\\Ne\r\n", &Contact::name, "a,b;c\\d e"},
        PropertyCase{"unknown escape kept", "NOTE:C:\\temp\r\n", &Contact::memoPage, "C:\\temp"},
        PropertyCase{"needless escapes in a URL", "URL:http\\://example.jp/a\\=b\r\n", &Contact::url,
                     "http://example.jp/a=b"},
        PropertyCase{"needless escapes in a note", "NOTE:Tel\\: 03\\; \\<fax\\>\\: 04\r\n", &Contact::memoPage,
                     "Tel: 03; <fax>: 04"},
        PropertyCase{"a backslash before a letter or beyond ASCII stays", "NOTE:a\\b\\日\r\n", &Contact::memoPage,
                     "a\\b\\日"},
        PropertyCase{"quoted parameter with colon and semicolon",
                     "ADR;LABEL=\"a:b;c\";TYPE=home:;;x;;;;\r\n", &Contact::address, "a:b;c"},
        PropertyCase{"N without FN, given name only", "N:;Ken;;;\r\n", &Contact::name, "Ken"},
        PropertyCase{"empty FN falls back to N", "FN:\r\nN:Ito;Ken;;;\r\n", &Contact::name, "Ito Ken"},
        PropertyCase{"first of several", "TEL:1\r\nTEL:2\r\n", &Contact::phone, "1"},
        PropertyCase{"tel: kept when the value is no URI", "TEL:tel:1\r\n", &Contact::phone, "tel:1"},
        PropertyCase{"a LABEL parameter in the value's charset",
                     "ADR;CHARSET=SHIFT_JIS;LABEL=\x93\x8C\x8B\x9E:;;;;;;\r\n", &Contact::address, "東京"},
        PropertyCase{"LABEL property when there is no ADR", "LABEL;TYPE=HOME:Tokyo\\nJapan\r\n", &Contact::address,
                     "Tokyo Japan"},
        PropertyCase{"ISO-8859-1", "FN;CHARSET=ISO-8859-1:Jos\xE9\r\n", &Contact::name, "José"},
        PropertyCase{"UTF-8 charset with a broken byte", "FN;CHARSET=UTF-8:a\xFF\x62\r\n", &Contact::name,
                     "a\uFFFDb"},
        PropertyCase{"unknown charset, UTF-8 bytes", "FN;CHARSET=X-UNKNOWN:日本\r\n", &Contact::name, "日本"},
        PropertyCase{"bare quoted-printable, lower-case hex", "FN;QUOTED-PRINTABLE:a=3db=3D=\r\nc=ZZ\r\n",
                     &Contact::name, "a=b=c=ZZ"},
        PropertyCase{"soft break never swallows the end", "NOTE;ENCODING=QUOTED-PRINTABLE:abc=\r\n",
                     &Contact::memoPage, "abc="},
        PropertyCase{"Kavel's memo form", "NOTE:メモ１：一\\nメモ２：二\\n三\\n四\r\n", &Contact::memo2, "二"},
        PropertyCase{"Kavel's memo form, the page", "NOTE:メモ１：一\\nメモ２：二\\n三\\n四\r\n",
                     &Contact::memoPage, "三\n四"},
        PropertyCase{"a phone's group", "X-GN:会社\r\n", &Contact::group, "会社"},
        PropertyCase{"CATEGORIES before a phone's group", "X-GN:会社\r\nCATEGORIES:友人\r\n", &Contact::group,
                     "友人"},
        PropertyCase{"empty categories skipped", "CATEGORIES:,,友人\r\n", &Contact::group, "友人"},
        PropertyCase{"Kavel's blood type and age", "X-KAVEL-BLOODTYPE:AB\r\nX-KAVEL-AGE:30\r\n",
                     &Contact::bloodType, "AB"}),
    [](const testing::TestParamInfo<PropertyCase>& info) { return "case" + std::to_string(info.index); });

struct SexCase {
    std::string line;
    ContactSex sex;
};

TEST(VCardReaderTest, SexFromEveryProperty)
{
    const std::vector<SexCase> cases = {
        {"GENDER:M", ContactSex::Male},     {"GENDER:F;grrrl", ContactSex::Female}, {"GENDER:O", ContactSex::Unknown},
        {"GENDER:U", ContactSex::Unknown},  {"X-GENDER:Female", ContactSex::Female}, {"X-SEX:男", ContactSex::Male},
        {"gender:f", ContactSex::Female},
    };
    for (const SexCase& c : cases) {
        const ContactSource source = Read("BEGIN:VCARD\r\n" + c.line + "\r\nEND:VCARD\r\n");
        ASSERT_EQ(source.contacts.size(), 1u) << c.line;
        EXPECT_EQ(source.contacts[0].sex, c.sex) << c.line;
    }
}

TEST(VCardReaderTest, BinaryValuesAreSkippedWithoutBreakingTheCard)
{
    // A 2.1 picture whose base64 lines are not folded, and one that is.
    const ContactSource source = Read(
        "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:A\r\nPHOTO;ENCODING=BASE64;TYPE=JPEG:\r\n"
        "/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAMCAgICAgMCAgIDAwMDBAYEBAQEBAgGBgUG\r\n"
        "CQgKCgkICQkKDA8MCgsOCwkJDRENDg8QEBEQCgwSExIQEw8QEBD/\r\n\r\n"
        "LOGO;VALUE=BINARY;ENCODING=b:\r\n  R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7\r\n"
        "X-AVATAR;ENCODING=b:AAAA\r\nTEL:1\r\nEND:VCARD\r\n");
    ASSERT_EQ(source.contacts.size(), 1u);
    EXPECT_EQ(source.contacts[0].name, "A");
    EXPECT_EQ(source.contacts[0].phone, "1");
    EXPECT_TRUE(source.contacts[0].extras.empty());
    EXPECT_EQ(source.unmapped, (std::vector<std::string>{"PHOTO", "LOGO", "X-AVATAR"}));
}

TEST(VCardReaderTest, DamagedFilesKeepWhatCanBeRead)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"a card that never ends", "BEGIN:VCARD\r\nFN:A\r\nBEGIN:VCARD\r\nFN:B\r\nEMAIL:b@", {"A", "B"}},
        {"text between cards, a line without colon", "BEGIN:VCARD\r\nFN:A\r\nEND:VCARD\r\nnoise\r\n"
                                                     "BEGIN:VCARD\r\ngarbage\r\nFN:B\r\nEND:VCARD\r\n",
         {"A", "B"}},
        {"NUL bytes", std::string("BEGIN:VCARD\r\nFN:A\0B\r\nEND:VCARD\r\n", 32), {std::string("A\0B", 3)}},
        {"a BOM and blank lines first", "\xEF\xBB\xBF\r\n\r\nbegin:vcard\r\nFN:A\r\nend:vcard", {"A"}},
        {"a huge line", "BEGIN:VCARD\r\nFN:" + std::string(1 << 20, 'x') + "\r\nEND:VCARD\r\n",
         {std::string(1 << 20, 'x')}},
        {"an unbalanced quote in a parameter", "BEGIN:VCARD\r\nFN;X=\"a:B\r\nEND:VCARD\r\n", {"B"}},
    };
    for (const Case& c : cases) {
        const ContactSource source = Read(c.bytes);
        std::vector<std::string> names;
        for (const Contact& contact : source.contacts)
            names.push_back(contact.name);
        EXPECT_EQ(names, c.names) << c.what;
    }
}

TEST(VCardReaderTest, BomIsReported)
{
    EXPECT_EQ(Read("\xEF\xBB\xBF" "BEGIN:VCARD\r\nFN:A\r\nEND:VCARD\r\n").encoding, SourceEncoding::Utf8WithBom);
}

TEST(ContactReaderTest, EmptyFilesAreRefused)
{
    for (const std::string bytes : {"", "\xEF\xBB\xBF", " \r\n\r\n"}) {
        try {
            Read(bytes);
            ADD_FAILURE() << "no error for \"" << bytes << "\"";
        } catch (const ContactFormatError& error) {
            EXPECT_STREQ(error.what(), "ファイルが空です。");
        }
    }
}

}  // namespace
}  // namespace kavel::interchange
