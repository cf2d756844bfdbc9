/*
 * Exercises ReadContacts on vCard bytes, passing no column titles. Fixture tests check whole
 * contacts together with the property-to-field mappings, the unmapped properties whose values
 * become extras, the properties dropped outright into leftOut, and the count of damaged cards.
 * Table tests then pin single rules of the card parser: unfolding, escapes, charsets,
 * quoted-printable, PREF selection, readings, category labels, the 2.1 backslash continuation and
 * recovery from broken input. ReadCard and the parameterised fixture wrap lines in a card, so each
 * case states only its properties.
 */
#include "contact_printing.h"
#include "interchange/contact_reader.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace kavel::interchange {
namespace {

using Extras = std::vector<std::pair<std::string, std::string>>;

// Reads bytes with an empty title list and default choices, as every test in this file does.
ContactSource Read(std::string_view bytes)
{
    return ReadContacts(bytes, {});
}

ContactSource ReadFixture(std::string_view name)
{
    // Calls the support helper as test::ReadFixture, because unqualified the name would refer to
    // this same-named function.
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
    // ORG components join with a space, as the table case "ACME;Sales" giving "ACME Sales" shows.
    taro.company = "株式会社サンプル 営業部";
    taro.reading = "やまだ たろう";
    // Extras are labelled by property name, with type parameters or a label in parentheses. A
    // second category stays an extra once the first has become the group.
    taro.extras = {{"EMAIL (INTERNET,WORK)", "t.yamada@example.co.jp"},
                   {"URL (ブログ)", "https://blog.example.jp/taro"},
                   {"CATEGORIES", "大学"},
                   {"BDAY", "1980-04-01"}};
    EXPECT_EQ(source.contacts[0], taro);

    Contact john;
    john.name = "Dr. John Q. Smith";
    john.mail = "john.smith@example.com";
    john.phone = "+1-555-0100";
    john.address = "Suite 400, 100 Main Street, Springfield, IL 62701, USA";
    john.memoPage = "Met at the conference, 2019.\nCall before noon; mornings are busy.";
    EXPECT_EQ(source.contacts[1], john);

    // One entry per property that fed a field; both phonetic name properties feed Reading.
    const std::vector<FieldMapping> mappings = {
        {"N", ContactField::Name},          {"FN", ContactField::Name},       {"EMAIL", ContactField::Mail},
        {"TEL", ContactField::Phone},       {"ADR", ContactField::Address},   {"URL", ContactField::Url},
        {"NOTE", ContactField::MemoPage},   {"CATEGORIES", ContactField::Group},
        {"X-PHONETIC-FIRST-NAME", ContactField::Reading}, {"X-PHONETIC-LAST-NAME", ContactField::Reading}};
    EXPECT_EQ(source.mappings, mappings);
    // ORG counts as unmapped even though it fills company, and BDAY survives only as an extra.
    EXPECT_EQ(source.unmapped, (std::vector<std::string>{"ORG", "BDAY"}));
    // leftOut lists properties dropped with no extra at all, such as a picture.
    EXPECT_EQ(source.leftOut, std::vector<std::string>{"PHOTO"});
    EXPECT_EQ(source.damagedCards, 0u);
}

TEST(VCardReaderTest, PhoneExportInShiftJis)
{
    const ContactSource source = ReadFixture("phone-2.1.vcf");
    EXPECT_EQ(source.encoding, SourceEncoding::Cp932);
    ASSERT_EQ(source.contacts.size(), 2u);

    Contact hanako;
    // The full-width space in the name is kept as given.
    hanako.name = "佐藤　花子";
    hanako.phone = "09012345678";
    hanako.mail = "hanako@docomo.example.ne.jp";
    hanako.address = "〒100-0001 東京都千代田区千代田1-2-3";
    hanako.memoPage = "誕生日は５月５日\n辛いものが苦手";
    hanako.group = "家族";
    hanako.reading = "ｻﾄｳ ﾊﾅｺ";
    // The second phone number stays as an extra labelled with its type.
    hanako.extras = {{"TEL (HOME)", "0312345678"}};
    EXPECT_EQ(source.contacts[0], hanako);

    // No FN: the name from N; 8-bit text without CHARSET is taken as CP932,
    // and the 0x5C in "ソ" is no escape.
    Contact ichiro;
    ichiro.name = "ソノダ 一郎";
    ichiro.phone = "080-0000-1111";
    ichiro.memoPage = "表示は全角　ソフト";
    EXPECT_EQ(source.contacts[1], ichiro);
    // Nothing is unmapped: the extra above comes from TEL, which is a mapped property.
    EXPECT_TRUE(source.unmapped.empty());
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
    // code keeps the identifier verbatim, urn:uuid: prefix included.
    ichiro.code = "urn:uuid:4fbe8971-0bc3-424c-9c26-36c3e1eff6b1";
    ichiro.extras = {{"CATEGORIES", "ゴルフ"}};
    EXPECT_EQ(source.contacts[0], ichiro);
    EXPECT_TRUE(source.unmapped.empty());
}

// One property line inside a card, and what it makes of the field it fills.
struct PropertyCase {
    const char* what;
    std::string lines;
    // Member pointer to the string field of Contact that the case checks; it is applied with .*
    // below.
    std::string Contact::*field;
    std::string expected;
};

class VCardPropertyTest : public testing::TestWithParam<PropertyCase> {};

TEST_P(VCardPropertyTest, FillsTheField)
{
    const PropertyCase& c = GetParam();
    // Cases supply their own line ends, so they can test LF ends and folded lines; the card is
    // always 3.0.
    const ContactSource source = Read("BEGIN:VCARD\r\nVERSION:3.0\r\n" + c.lines + "END:VCARD\r\n");
    ASSERT_EQ(source.contacts.size(), 1u);
    EXPECT_EQ(source.contacts[0].*(c.field), c.expected);
}

// Names and parameters match regardless of case, and an item1. group prefix is ignored. Unfolding
// drops the leading tab, and \N or \n becomes a space in name and address. Escapes of ASCII
// punctuation drop their backslash while others stay, and the first ORG or TEL wins. A quoted
// parameter may hold : and ;, and LABEL fills an empty ADR. Undecodable bytes become U+FFFD, and
// the memo form splits NOTE into memo1, memo2 and the page. Tests are named case0, case1 and so on
// because gtest names allow only letters, digits and underscores.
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
        PropertyCase{"the first ORG is the company", "ORG:ACME;Sales\r\nORG:Other\r\n", &Contact::company,
                     "ACME Sales"},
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
    // The first component of GENDER decides, and O and U give Unknown. X-GENDER and X-SEX carry a
    // spelled word, and a lower-case property name still counts.
    const std::vector<SexCase> cases = {
        {"GENDER:M", ContactSex::Male},     {"GENDER:F;grrrl", ContactSex::Female}, {"GENDER:O", ContactSex::Unknown},
        {"GENDER:U", ContactSex::Unknown},  {"X-GENDER:Female", ContactSex::Female}, {"X-SEX:男", ContactSex::Male},
        {"gender:f", ContactSex::Female},
    };
    for (const SexCase& c : cases) {
        // These cards have no VERSION line, and sex is still read.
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
    // The unfolded base64 lines after the 2.1 PHOTO, up to its blank line, are consumed with it.
    // They neither break the card nor count as damage.
    ASSERT_EQ(source.contacts.size(), 1u);
    EXPECT_EQ(source.contacts[0].name, "A");
    EXPECT_EQ(source.contacts[0].phone, "1");
    EXPECT_TRUE(source.contacts[0].extras.empty());
    EXPECT_TRUE(source.unmapped.empty());
    // Binary values leave no extras and nothing unmapped; they appear only here, in order of
    // appearance.
    EXPECT_EQ(source.leftOut, (std::vector<std::string>{"PHOTO", "LOGO", "X-AVATAR"}));
    EXPECT_EQ(source.damagedCards, 0u);
}

TEST(VCardReaderTest, GoogleContactsExport)
{
    const ContactSource source = ReadFixture("google-3.0.vcf");
    ASSERT_EQ(source.contacts.size(), 3u);

    Contact taro;
    taro.name = "山田 太郎";
    taro.reading = "やまだ たろう";
    taro.mail = "taro@example.com";
    taro.phone = "090-1234-5678";
    taro.address = "日本 〒100-0001 東京都千代田区千代田1-1";
    taro.company = "株式会社サンプル";
    taro.url = "http://example.com/taro";
    taro.memoPage = "高校の同級生\n連絡は夜に";
    taro.group = "友人";
    // TITLE is unmapped, so it lands in extras like BDAY.
    taro.extras = {{"EMAIL (INTERNET,WORK)", "t.yamada@example.co.jp"}, {"TITLE", "課長"}, {"BDAY", "1980-04-01"}};
    EXPECT_EQ(source.contacts[0], taro);

    EXPECT_EQ(source.contacts[1], (Contact{.name = "Jane Doe", .mail = "jane@example.com", .group = "coworkers"}));
    // A card with only a mail address gets no name from the reader.
    EXPECT_EQ(source.contacts[2], (Contact{.mail = "info@example.org"}));
    EXPECT_EQ(source.unmapped, (std::vector<std::string>{"ORG", "TITLE", "BDAY"}));
    EXPECT_EQ(source.leftOut, std::vector<std::string>{"PHOTO"});
}

TEST(VCardReaderTest, ICloudExport)
{
    const ContactSource source = ReadFixture("icloud-3.0.vcf");
    ASSERT_EQ(source.contacts.size(), 2u);

    // The preferred mail and phone are not the first; "\:" is a colon.
    Contact hanako;
    hanako.name = "鈴木 花子";
    hanako.reading = "すずき はなこ";
    hanako.company = "サンプル商事";
    hanako.mail = "h.suzuki@example.co.jp";
    hanako.phone = "03-1111-2222";
    hanako.address = "日本 〒150-0001 東京都渋谷区神宮前1-2-3";
    hanako.url = "https://hanako.example.jp/";
    hanako.memoPage = "会議: 火曜\n次回: 未定";
    // The mail and phone that were not preferred are kept as extras with their types.
    hanako.extras = {{"EMAIL (INTERNET,HOME)", "hanako@example.jp"},
                     {"TEL (CELL,VOICE)", "080-1111-2222"},
                     {"BDAY", "1985-05-05"}};
    EXPECT_EQ(source.contacts[0], hanako);
    EXPECT_EQ(source.contacts[1], (Contact{.name = "サンプル書店", .phone = "03-3333-4444", .company = "サンプル書店"}));
    EXPECT_EQ(source.leftOut, std::vector<std::string>{"PHOTO"});
    EXPECT_EQ(source.damagedCards, 0u);
}

TEST(VCardReaderTest, AndroidExportInQuotedPrintableUtf8)
{
    const ContactSource source = ReadFixture("android-2.1.vcf");
    EXPECT_EQ(source.encoding, SourceEncoding::Utf8);
    ASSERT_EQ(source.contacts.size(), 2u);

    Contact ichiro;
    ichiro.name = "高橋 一郎";
    ichiro.reading = "タカハシ イチロウ";
    ichiro.phone = "090-2222-3333";
    ichiro.mail = "ichiro@example.jp";
    ichiro.address = "日本 〒100-0004 東京都千代田区大手町1-1-1";
    ichiro.memoPage = "週末は釣りに出かけることが多い。\n連絡は平日の夜に携帯へ。";
    ichiro.extras = {{"TEL (HOME)", "03-2222-3333"}};
    EXPECT_EQ(source.contacts[0], ichiro);
    // A company without a person: the import names it.
    EXPECT_EQ(source.contacts[1], (Contact{.phone = "06-1234-5678", .company = "株式会社サンプル食品"}));
    EXPECT_EQ(source.leftOut, std::vector<std::string>{"PHOTO"});
    EXPECT_EQ(source.damagedCards, 0u);
}

TEST(VCardReaderTest, FeaturePhoneExportInShiftJis)
{
    const ContactSource source = ReadFixture("feature-phone-2.1.vcf");
    EXPECT_EQ(source.encoding, SourceEncoding::Cp932);
    ASSERT_EQ(source.contacts.size(), 1u);

    Contact jiro;
    jiro.name = "田中 次郎";
    jiro.reading = "ﾀﾅｶ ｼﾞﾛｳ";
    jiro.phone = "09087654321";
    jiro.mail = "jiro@docomo.example.ne.jp";
    jiro.address = "〒541-0053 大阪府中央区本町1-2";
    jiro.memoPage = "時刻表\n毎週金曜";  // 0x5C, the second byte of 表, is no escape
    jiro.group = "仕事";
    jiro.extras = {{"TEL (VOICE)", "0312345678"}};
    EXPECT_EQ(source.contacts[0], jiro);
    // X-GN is the last property mapped, and it maps to Group.
    EXPECT_EQ(source.mappings.back(), (FieldMapping{"X-GN", ContactField::Group}));
    EXPECT_TRUE(source.unmapped.empty());
}

TEST(VCardReaderTest, ThunderbirdExport)
{
    const ContactSource source = ReadFixture("thunderbird-4.0.vcf");
    ASSERT_EQ(source.contacts.size(), 2u);

    Contact saburo;
    saburo.name = "中村 三郎";
    saburo.mail = "saburo@example.net";
    saburo.phone = "+81 90 0000 1111";
    saburo.address = "日本 〒113-8654 東京都文京区本郷7-3-1";
    saburo.url = "https://example.net/~saburo";
    saburo.company = "例示大学 工学部";
    saburo.memoPage = "研究室の先輩\nhttp://example.net/a,b";
    // A bare identifier here, unlike the urn:uuid: form in VersionFourCard; both are kept as
    // given.
    saburo.code = "5b3c9a3e-8a53-4b8f-9f4e-0b6b7c0e2f11";
    saburo.extras = {{"EMAIL", "saburo.nakamura@example.org"},
                     {"NICKNAME", "サブ"},
                     {"TITLE", "助教"},
                     {"TEL (WORK)", "+81 3 0000 1111"},
                     {"BDAY", "19900303"}};
    EXPECT_EQ(source.contacts[0], saburo);
    EXPECT_EQ(source.contacts[1], (Contact{.mail = "news@example.com", .code = "0e1f6a52-2c1d-4f43-a0a1-6a1f0a9c2d33"}));
}

// A card of the given version holding `lines`.
Contact ReadCard(std::string_view version, const std::string& lines)
{
    const ContactSource source = Read("BEGIN:VCARD\r\nVERSION:" + std::string(version) + "\r\n" + lines + "END:VCARD\r\n");
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return from the function, which
    // only compiles in a function returning void.
    EXPECT_EQ(source.contacts.size(), 1u);
    // An empty Contact when nothing was read keeps the callers' comparisons failing instead of
    // indexing an empty vector.
    return source.contacts.empty() ? Contact() : source.contacts[0];
}

TEST(VCardReaderTest, ThePreferredValueFillsTheField)
{
    struct Case {
        const char* what;
        const char* version;
        std::string lines;
        std::string Contact::*field;
        std::string expected;
        // Extras the card must keep: the values not chosen, labelled without any PREF parameter.
        Extras extras;
    };
    // In 2.1 a bare PREF marks the value; in 3.0 it is pref inside a TYPE list, in any case; in
    // 4.0 the lowest PREF number wins. Between equal marks, or with none, the first value wins. An
    // empty preferred value counts as absent and is dropped, not kept as an extra.
    const Case cases[] = {
        {"2.1 PREF", "2.1", "TEL;HOME:1\r\nTEL;CELL;PREF:2\r\n", &Contact::phone, "2", {{"TEL (HOME)", "1"}}},
        {"3.0 TYPE=pref in a list", "3.0", "EMAIL;TYPE=INTERNET:a@x\r\nEMAIL;TYPE=INTERNET,pref:b@x\r\n",
         &Contact::mail, "b@x", {{"EMAIL (INTERNET)", "a@x"}}},
        {"4.0 lowest PREF", "4.0", "TEL:1\r\nTEL;PREF=2:2\r\nTEL;PREF=1:3\r\n", &Contact::phone, "3",
         {{"TEL", "1"}, {"TEL", "2"}}},
        {"first of equal ones", "4.0", "EMAIL;PREF=3:a@x\r\nEMAIL;PREF=3:b@x\r\n", &Contact::mail, "a@x",
         {{"EMAIL", "b@x"}}},
        {"none marked: the first", "3.0", "URL:http://a/\r\nURL:http://b/\r\n", &Contact::url, "http://a/",
         {{"URL", "http://b/"}}},
        {"an address", "3.0", "ADR;TYPE=WORK:;;A St;;;;\r\nADR;TYPE=HOME,PREF:;;B St;;;;\r\n", &Contact::address,
         "B St", {{"ADR (WORK)", "A St"}}},
        {"an empty preferred value is none", "3.0", "TEL:1\r\nTEL;TYPE=pref:\r\n", &Contact::phone, "1", {}},
    };
    for (const Case& c : cases) {
        const Contact contact = ReadCard(c.version, c.lines);
        EXPECT_EQ(contact.*(c.field), c.expected) << c.what;
        EXPECT_EQ(contact.extras, c.extras) << c.what;
    }
}

TEST(VCardReaderTest, ReadingsAreKept)
{
    struct Case {
        const char* what;
        const char* version;
        std::string lines;
        std::string reading;
        Extras extras;
    };
    // SORT-AS components join with a space, and phonetic names go family, given, then middle. A
    // SOUND with X-IRMC-N joins its parts in the given charset. A reading equal to one already
    // held is kept once, while a different one stays an extra and SORT-STRING fills reading. A
    // SOUND that is a URI is no reading at all.
    const Case cases[] = {
        {"4.0 SORT-AS of N", "4.0", "N;SORT-AS=\"やまだ,たろう\":山田;太郎;;;\r\n", "やまだ たろう", {}},
        {"3.0 SORT-STRING", "3.0", "SORT-STRING:やまだ たろう\r\n", "やまだ たろう", {}},
        {"phonetic names, family first", "3.0",
         "X-PHONETIC-FIRST-NAME:たろう\r\nX-PHONETIC-MIDDLE-NAME:じろう\r\nX-PHONETIC-LAST-NAME:やまだ\r\n",
         "やまだ たろう じろう", {}},
        {"a phone's SOUND", "2.1", "SOUND;X-IRMC-N;CHARSET=SHIFT_JIS:\xD4\xCF\xC0\xDE;\xC0\xDB\xB3;;;\r\n",
         "ﾔﾏﾀﾞ ﾀﾛｳ", {}},
        {"the same reading twice is kept once", "2.1",
         "SOUND;X-IRMC-N:ﾔﾏﾀﾞ ﾀﾛｳ;;;;\r\nX-PHONETIC-FIRST-NAME:ﾀﾛｳ\r\nX-PHONETIC-LAST-NAME:ﾔﾏﾀﾞ\r\n", "ﾔﾏﾀﾞ ﾀﾛｳ", {}},
        {"a different one stays an extra", "3.0", "SOUND;TYPE=X-IRMC-N:ﾔﾏﾀﾞ;;;;\r\nSORT-STRING:やまだ\r\n", "やまだ",
         {{"SOUND", "ﾔﾏﾀﾞ"}}},
        {"a SOUND that is a recording", "3.0", "SOUND;VALUE=uri:http://example.jp/a.wav\r\n", "",
         {{"SOUND", "http://example.jp/a.wav"}}},
    };
    for (const Case& c : cases) {
        const Contact contact = ReadCard(c.version, c.lines);
        EXPECT_EQ(contact.reading, c.reading) << c.what;
        EXPECT_EQ(contact.extras, c.extras) << c.what;
    }
    // A reading taken from the SORT-AS parameter is mapped under the label N;SORT-AS, apart from N
    // itself.
    const ContactSource source = Read("BEGIN:VCARD\r\nVERSION:4.0\r\nN;SORT-AS=\"a\":A;;;;\r\nEND:VCARD\r\n");
    EXPECT_EQ(source.mappings,
              (std::vector<FieldMapping>{{"N", ContactField::Name}, {"N;SORT-AS", ContactField::Reading}}));
}

TEST(VCardReaderTest, GooglesOwnLabelsAreNoGroups)
{
    struct Case {
        std::string lines;
        std::string group;
        Extras extras;
    };
    // myContacts marks the file as Google's, and its own labels, starred forms included, are then
    // dropped. The first remaining category becomes the group and the rest become extras. When
    // only such labels remain, a phone's X-GN group stays.
    const Case cases[] = {
        {"CATEGORIES:myContacts,starred,Friends\r\n", "Friends", {}},
        {"CATEGORIES:starred,coworkers,club,myContacts\r\n", "coworkers", {{"CATEGORIES", "club"}}},
        {"CATEGORIES:myContacts\r\n", "", {}},
        {"X-GN:会社\r\nCATEGORIES:myContacts,Starred in Android\r\n", "会社", {}},
        // Without myContacts the file is not Google's: a group of that name.
        {"CATEGORIES:starred,club\r\n", "starred", {{"CATEGORIES", "club"}}},
    };
    for (const Case& c : cases) {
        const Contact contact = ReadCard("3.0", c.lines);
        EXPECT_EQ(contact.group, c.group) << c.lines;
        EXPECT_EQ(contact.extras, c.extras) << c.lines;
    }
}

TEST(VCardReaderTest, AVersionFourCardIsUtf8WhateverItsBytes)
{
    // One stray byte and a note in Shift_JIS: both stay UTF-8, the bytes
    // that do not decode become U+FFFD.
    const std::string card = "FN:山田\xFF太郎\r\nNOTE:\x8E\x52\x93\x63\r\nADR;LABEL=\"\x93\x8C\":;;;;;;\r\n";
    const ContactSource four = Read("BEGIN:VCARD\r\nVERSION:4.0\r\n" + card + "END:VCARD\r\n");
    EXPECT_EQ(four.encoding, SourceEncoding::Utf8);
    ASSERT_EQ(four.contacts.size(), 1u);
    EXPECT_EQ(four.contacts[0].name, "山田\uFFFD太郎");
    EXPECT_EQ(four.contacts[0].memoPage, "\uFFFDR\uFFFDc");
    // Each of the two undecodable bytes in the LABEL parameter becomes its own U+FFFD.
    EXPECT_EQ(four.contacts[0].address, "\uFFFD\uFFFD");

    // A 3.0 card says nothing of its encoding: its Shift_JIS note is read so.
    const ContactSource three = Read("BEGIN:VCARD\r\nVERSION:3.0\r\n" + card + "END:VCARD\r\n");
    EXPECT_EQ(three.encoding, SourceEncoding::Cp932);
    // Read as CP932, the note decodes with no replacement characters.
    EXPECT_EQ(three.contacts.at(0).memoPage, "山田");
}

TEST(VCardReaderTest, DamagedFilesKeepWhatCanBeRead)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> names;
        std::size_t damaged;
        // Expected phones per contact; when left empty, phones are not checked.
        std::vector<std::string> phones = {};
    };
    // A BEGIN inside an open card ends it as damaged and starts the next card, and a last card
    // with no END is damaged but kept. A quoted-printable soft break cannot run into the next card
    // or the END line, and the card holding it counts as damaged. Stray text outside and inside
    // cards counts one damaged card. A lone CR in a CR LF file joins as a space, while a file of
    // CR line ends reads normally. NUL bytes stay in the value, an unclosed parameter quote ends
    // at the next colon, and a 1 MiB line is read whole.
    const Case cases[] = {
        {"a card that never ends", "BEGIN:VCARD\r\nFN:A\r\nBEGIN:VCARD\r\nFN:B\r\nTEL:2\r\nEND:VCARD\r\n", {"A", "B"}, 1,
         {"", "2"}},
        {"the last card never ends", "BEGIN:VCARD\r\nFN:A\r\nBEGIN:VCARD\r\nFN:B\r\nEMAIL:b@", {"A", "B"}, 2},
        {"a soft line break before the next card",
         "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:A\r\nNOTE;QUOTED-PRINTABLE:abc=\r\nBEGIN:VCARD\r\nFN:B\r\nTEL:2\r\n"
         "END:VCARD\r\n",
         {"A", "B"}, 1, {"", "2"}},
        {"a soft line break before the end", "BEGIN:VCARD\r\nFN:A\r\nNOTE;QUOTED-PRINTABLE:abc=\r\nEND:VCARD\r\n", {"A"},
         1},
        {"text between cards, a line without colon", "BEGIN:VCARD\r\nFN:A\r\nEND:VCARD\r\nnoise\r\n"
                                                     "BEGIN:VCARD\r\ngarbage\r\nFN:B\r\nEND:VCARD\r\n",
         {"A", "B"}, 1},
        {"a lone CR inside a value", "BEGIN:VCARD\r\nFN:A\rB\r\nTEL:1\r\nEND:VCARD\r\n", {"A B"}, 0, {"1"}},
        {"CR line ends of an old Mac", "BEGIN:VCARD\rFN:A\rTEL:1\rEND:VCARD\r", {"A"}, 0, {"1"}},
        {"NUL bytes", std::string("BEGIN:VCARD\r\nFN:A\0B\r\nEND:VCARD\r\n", 32), {std::string("A\0B", 3)}, 0},
        {"a BOM and blank lines first", "\xEF\xBB\xBF\r\n\r\nbegin:vcard\r\nFN:A\r\nend:vcard", {"A"}, 0},
        {"a huge line", "BEGIN:VCARD\r\nFN:" + std::string(1 << 20, 'x') + "\r\nEND:VCARD\r\n",
         {std::string(1 << 20, 'x')}, 0},
        {"an unbalanced quote in a parameter", "BEGIN:VCARD\r\nFN;X=\"a:B\r\nEND:VCARD\r\n", {"B"}, 0},
    };
    for (const Case& c : cases) {
        const ContactSource source = Read(c.bytes);
        std::vector<std::string> names;
        std::vector<std::string> phones;
        for (const Contact& contact : source.contacts) {
            names.push_back(contact.name);
            phones.push_back(contact.phone);
        }
        EXPECT_EQ(names, c.names) << c.what;
        EXPECT_EQ(source.damagedCards, c.damaged) << c.what;
        if (!c.phones.empty()) {
            EXPECT_EQ(phones, c.phones) << c.what;
        }
    }
}

TEST(VCardReaderTest, LinesEndingInABackslashGoOnInVersionTwoOne)
{
    struct Case {
        const char* what;
        const char* version;
        std::string lines;
        std::string memo;
        std::size_t damaged;
    };
    // In 2.1 a value ending in a backslash continues on the next line after a line break,
    // including before a folded line and after a whole CP932 character. It does not continue when
    // the backslash is the second byte of a double-byte character, when the next line starts a
    // property, when the backslash is itself escaped, or in 3.0. In those cases a following line
    // without a colon counts one damaged card.
    const Case cases[] = {
        {"joined with their line break", "2.1", "NOTE:one\\\r\ntwo\\\r\nthree\r\n", "one\ntwo\nthree", 0},
        {"a folded continuation", "2.1", "NOTE:one\\\r\ntw\r\n o\r\n", "one\ntwo", 0},
        {"after a whole Shift_JIS character", "2.1", "NOTE;CHARSET=SHIFT_JIS:\x96\xDA\\\r\n\x8E\x9E\r\n", "目\n時", 0},
        {"not the second byte of ソ", "2.1", "NOTE;CHARSET=SHIFT_JIS:\x83\x5C\r\nnext\r\n", "ソ", 1},
        {"not before a property", "2.1", "NOTE:C:\\dir\\\r\nTEL:1\r\n", "C:\\dir\\", 0},
        {"not an escaped backslash", "2.1", "NOTE:a\\\\\r\nb\r\n", "a\\", 1},
        {"not in 3.0", "3.0", "NOTE:a\\\r\nb\r\n", "a\\", 1},
    };
    for (const Case& c : cases) {
        const ContactSource source =
            Read("BEGIN:VCARD\r\nVERSION:" + std::string(c.version) + "\r\n" + c.lines + "END:VCARD\r\n");
        ASSERT_EQ(source.contacts.size(), 1u) << c.what;
        EXPECT_EQ(source.contacts[0].memoPage, c.memo) << c.what;
        EXPECT_EQ(source.damagedCards, c.damaged) << c.what;
    }
}

TEST(VCardReaderTest, BomIsReported)
{
    // The literal is split after the BOM because \xBF followed by BEGIN would otherwise be read as
    // one longer hex escape, B and E being hex digits.
    EXPECT_EQ(Read("\xEF\xBB\xBF" "BEGIN:VCARD\r\nFN:A\r\nEND:VCARD\r\n").encoding, SourceEncoding::Utf8WithBom);
}

TEST(ContactReaderTest, EmptyFilesAreRefused)
{
    // A BOM alone and whitespace alone count as empty, just like no bytes.
    for (const std::string bytes : {"", "\xEF\xBB\xBF", " \r\n\r\n"}) {
        try {
            Read(bytes);
            ADD_FAILURE() << "no error for \"" << bytes << "\"";
        } catch (const ContactFormatError& error) {
            // The exact message text is compared, not a substring.
            EXPECT_STREQ(error.what(), "ファイルが空です。");
        }
    }
}

}  // namespace
}  // namespace kavel::interchange
