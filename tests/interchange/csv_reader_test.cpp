/*
 * Exercises ReadContacts on CSV bytes, and also the lower-level ParseCsv and FindSeparator. Each
 * test gives ReadContacts a fixture or an inline string with a list of known column titles. It
 * then checks the detected SourceFormat and SourceEncoding, the contacts built, the
 * column-to-field mappings and the titles that fed no field. Later tests pass ReadChoices to
 * override column uses, to recall remembered uses by header key, or to force the header flag or
 * the encoding. Input that is no contact table must throw ContactFormatError, and its message must
 * name what was found.
 */
#include "contact_printing.h"
#include "interchange/contact_reader.h"
#include "interchange/csv_table.h"
#include "platform/cp932.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace kavel::interchange {
namespace {

// Known titles for the program's own export; two of them map to Name. In these tests a header made
// only of listed titles, such as "氏名,電話", reads as KavelCsv, while one with unlisted titles, like
// "氏名;携帯;趣味;会社", becomes MappedCsv.
const std::vector<KavelColumnTitle> kKavelTitles = {
    {"名前", ContactField::Name},          {"グループ名", ContactField::Group}, {"URL", ContactField::Url},
    {"メールアドレス", ContactField::Mail}, {"性別", ContactField::Sex},        {"血液型", ContactField::BloodType},
    {"年齢", ContactField::Age},           {"住所", ContactField::Address},     {"電話", ContactField::Phone},
    {"メモ１", ContactField::Memo1},       {"メモ２", ContactField::Memo2},     {"ふりがな", ContactField::Reading},
    {"氏名", ContactField::Name},
};

// Calls the support helper as test::ReadFixture, because unqualified the name would refer to this
// same-named function. The fixture is parsed with kKavelTitles.
ContactSource ReadFixture(std::string_view name)
{
    return ReadContacts(test::ReadFixture("interchange/" + std::string(name)), kKavelTitles);
}

TEST(CsvReaderTest, ThunderbirdExport)
{
    const ContactSource source = ReadFixture("thunderbird.csv");
    EXPECT_EQ(source.format, SourceFormat::ThunderbirdCsv);
    EXPECT_EQ(source.encoding, SourceEncoding::Utf8);
    // ASSERT rather than EXPECT, so that a wrong count stops the test before the indexing below
    // runs past the end.
    ASSERT_EQ(source.contacts.size(), 2u);

    Contact taro;
    taro.name = "山田 太郎";
    taro.mail = "taro@example.jp";
    taro.phone = "090-1234-5678";
    taro.address = "日本 〒100-0001 東京都千代田区千代田1-1";
    taro.url = "https://example.jp/taro";
    taro.memoPage = "大学の同級生\n趣味は山登り";
    // Columns with no field of their own become extras labelled by their title. Work Phone is
    // listed among the mappings below, yet its value sits here: only one value fills phone, and
    // the other is kept as an extra.
    taro.extras = {{"Work Phone", "03-1111-2222"}, {"Nickname", "たろちゃん"},
                   {"Secondary Email", "taro.yamada@example.com"}, {"Birth Year", "1980"},
                   {"Birth Month", "4"}, {"Birth Day", "1"}};
    EXPECT_EQ(source.contacts[0], taro);

    Contact hanako;
    hanako.name = "佐藤 花子";
    hanako.mail = "hanako@example.jp";
    // Address columns are joined into one string. This one uses comma separators, while taro's
    // above runs country first with spaces.
    hanako.address = "1 Main St, Apt 2, Springfield, IL 62701";
    EXPECT_EQ(source.contacts[1], hanako);

    // One entry per column that fed a field. Several columns may feed the same field, as the six
    // address columns all feed Address.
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
    // Titles that fed no field at all. Their values are the extras above, apart from Work Phone,
    // which is mapped.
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
    ichiro.reading = "すずき いちろう";
    // Phone 1 - Value is absent from the unmapped list checked below. So it is a mapped column
    // whose value was kept as an extra because phone was already filled.
    ichiro.extras = {{"Phone 1 - Value", "03-9999-0000"},    {"Labels", "ゴルフ"},
                     {"Organization Name", "株式会社例"},     {"Birthday", "1975-06-15"},
                     {"E-mail 2 - Value", "ichiro.s@example.com"}};
    EXPECT_EQ(source.contacts[0], ichiro);

    // Only Google's own labels: no group.
    Contact john;
    john.name = "John Doe";
    john.mail = "john@example.com";
    EXPECT_EQ(source.contacts[1], john);
    // Photo is unmapped, yet no contact here carries it as an extra.
    EXPECT_EQ(source.unmapped,
              (std::vector<std::string>{"Organization Name", "Birthday", "Photo", "E-mail 2 - Value"}));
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
    misaki.reading = "たかはし みさき";
    EXPECT_EQ(source.contacts[0], misaki);

    Contact ken;
    ken.name = "Ken Ito";
    ken.sex = ContactSex::Male;
    ken.mail = "ken@example.com";
    ken.extras = {{"Birthday", "1990-01-02"}};
    EXPECT_EQ(source.contacts[1], ken);
}

TEST(CsvReaderTest, KavelExportInCp932)
{
    const ContactSource source = ReadFixture("kavel-export.csv");
    EXPECT_EQ(source.format, SourceFormat::KavelCsv);
    // The export is not UTF-8, so the reader must have chosen Cp932 from the bytes alone.
    EXPECT_EQ(source.encoding, SourceEncoding::Cp932);
    ASSERT_EQ(source.contacts.size(), 3u);

    Contact taro;
    // The full-width space between the two parts of the name is kept and not turned into an ASCII
    // space.
    taro.name = "山田　太郎";
    taro.group = "友人";
    taro.url = "http://example.jp/";
    taro.mail = "taro@example.jp";
    taro.sex = ContactSex::Male;
    taro.bloodType = "A";
    taro.age = "45";
    taro.address = "東京都千代田区千代田1-1, 101号";
    taro.phone = "03-1111-2222";
    // The memo holds literal double quotes, so CSV quote doubling inside the cell must be undone.
    taro.memo1 = "会議で \"先生\" と呼ばれる";
    taro.memo2 = "二つ目";
    EXPECT_EQ(source.contacts[0], taro);
    EXPECT_EQ(source.contacts[1].sex, ContactSex::Female);
    EXPECT_EQ(source.contacts[2].sex, ContactSex::Unknown);
    EXPECT_EQ(source.contacts[2].name, "ソニー　次郎");
    EXPECT_EQ(source.contacts[2].bloodType, "O");
    // Mappings follow the header: 名前 comes first and メモ２ last.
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
    // A cell past the header's width gets the generated title 列3 and goes only to that row's
    // extras. The first row has no such cell, so it has no extras.
    EXPECT_EQ(source.contacts[1].extras, (std::vector<std::pair<std::string, std::string>>{{"列3", "余り"}}));
    EXPECT_EQ(source.unmapped, std::vector<std::string>{"列3"});
}

using Extras = std::vector<std::pair<std::string, std::string>>;

TEST(CsvReaderTest, TheReadingColumnsOfEveryLayoutFillTheReading)
{
    struct Case {
        const char* file;
        SourceFormat format;
        std::string reading;
    };
    // Each layout names its reading columns differently. Family and given readings join family
    // first with a space, a family reading alone stays alone, and the program's own ふりがな column
    // maps directly. Under MappedCsv a single フリガナ column is guessed as Reading, but the split 姓よみ
    // and 名よみ columns are not, which leaves reading empty.
    const Case cases[] = {
        {"First Name,Last Name,Given Yomi,Surname Yomi,E-mail Address\r\nTaro,Yamada,たろう,やまだ,t@example.jp\r\n",
         SourceFormat::OutlookCsv, "やまだ たろう"},
        {"名,姓,フリガナ (名),フリガナ(姓),分類\r\n太郎,山田,タロウ,ヤマダ,友人\r\n", SourceFormat::OutlookCsv,
         "ヤマダ タロウ"},
        {"姓,名,姓 (ふりがな),会社名,番地 (自宅)\r\n山田,太郎,やまだ,,\r\n", SourceFormat::OutlookCsv, "やまだ"},
        {"Name,Given Name,Family Name,Given Name Yomi,Family Name Yomi,Group Membership\r\n"
         "山田 太郎,太郎,山田,たろう,やまだ,* My Contacts\r\n",
         SourceFormat::GoogleCsv, "やまだ たろう"},
        {"名前,ふりがな\r\n山田,やまだ\r\n", SourceFormat::KavelCsv, "やまだ"},
        {"氏名,姓よみ,名よみ,携帯\r\n山田 太郎,やまだ,たろう,090-1111-2222\r\n", SourceFormat::MappedCsv, ""},
        {"氏名,フリガナ,携帯\r\n山田 太郎,ヤマダ タロウ,090-1111-2222\r\n", SourceFormat::MappedCsv,
         "ヤマダ タロウ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ContactSource source = ReadContacts(c.file, kKavelTitles);
        EXPECT_EQ(source.format, c.format);
        ASSERT_EQ(source.contacts.size(), 1u);
        EXPECT_EQ(source.contacts[0].reading, c.reading);
    }

    // Mapped by the user, two columns of a reading make one.
    ReadChoices choices;
    // One use per column, in header order. The two Reading columns join in column order with a
    // space, so やまだ and たろう give "やまだ たろう".
    choices.uses = {ContactField::Name, ContactField::Reading, ContactField::Reading, ContactField::Phone};
    const ContactSource source =
        ReadContacts("氏名,姓よみ,名よみ,携帯\r\n山田 太郎,やまだ,たろう,090-1111-2222\r\n", kKavelTitles, choices);
    ASSERT_EQ(source.contacts.size(), 1u);
    EXPECT_EQ(source.contacts[0].reading, "やまだ たろう");
}

TEST(CsvReaderTest, WritersOfOtherProgramsComeInFieldByField)
{
    // Designated initializers must follow Contact's member declaration order, so reordering
    // Contact's fields stops these lines from compiling.
    Contact taro{.name = "山田 太郎", .mail = "taro@example.jp", .url = "https://example.jp/", .phone = "090-1234-5678",
                 .address = "〒100-0001 東京都千代田区千代田1-1", .memoPage = "同級生"};
    taro.extras = {{"勤務先電話番号", "03-1111-2222"}, {"ニックネーム", "たろう"}, {"勤務先", "株式会社例"},
                   {"誕生年", "1980"}, {"誕生月", "4"}, {"誕生日", "1"}};
    const Contact exampleInc{.name = "Example Inc.", .mail = "info@example.com"};

    Contact john{.name = "John Doe", .mail = "john@example.com", .url = "http://john.example.com/",
                 .phone = "+1 555 0100", .address = "1 Main St, Springfield, IL 62701, United States",
                 .memoPage = "met at work", .group = "Friends"};
    john.extras = {{"Business Phone", "+1 555 0199"}, {"Categories", "Golf"}};
    const Contact contoso{.name = "Contoso Ltd.", .mail = "info@contoso.example", .phone = "+1 555 0123"};

    Contact hanako{.name = "佐藤 花子", .mail = "hanako@example.jp", .phone = "080-2222-3333",
                   .address = "〒150-0001 東京都渋谷区神宮前1-2-3", .memoPage = "テニス仲間", .sex = ContactSex::Female,
                   .group = "友人"};
    hanako.extras = {{"会社名", "例商事"}};

    // Google: its own labels are no groups, "* Coworkers" and the user's are;
    // Western names given name first; a company alone names the person.
    Contact johnQ{.name = "John Q Public", .mail = "john@acme.example", .group = "Coworkers"};
    johnQ.extras = {{"Organization Name", "Acme"}};
    const Contact ichiro{.name = "鈴木 一郎", .phone = "090-9999-0000"};
    const Contact sample{.name = "サンプル株式会社", .phone = "03-1234-5678", .group = "取引先"};
    const Contact mary{.name = "Mary Smith", .mail = "mary@example.com", .group = "Coworkers"};
    Contact kenji{.name = "田中 健二", .mail = "kenji@example.jp", .group = "Friends"};
    kenji.extras = {{"Group Membership", "山岳部"}};
    const Contact corp{.name = "Sample Corp"};

    struct Case {
        const char* fixture;
        SourceFormat format;
        SourceEncoding encoding;
        std::vector<Contact> contacts;
    };
    // Each fixture must yield exactly these contacts, in this order. The same contacts come from a
    // UTF-8 and a CP932 variant of one layout, so decoding is checked apart from mapping.
    const Case cases[] = {
        {"thunderbird-ja-linux.csv", SourceFormat::ThunderbirdCsv, SourceEncoding::Utf8, {taro, exampleInc}},
        {"thunderbird-ja-windows.csv", SourceFormat::ThunderbirdCsv, SourceEncoding::Cp932, {taro, exampleInc}},
        {"outlook.csv", SourceFormat::OutlookCsv, SourceEncoding::Utf8, {john, contoso}},
        {"outlook-ja.csv", SourceFormat::OutlookCsv, SourceEncoding::Cp932, {hanako}},
        {"google-current-labels.csv", SourceFormat::GoogleCsv, SourceEncoding::Utf8, {johnQ, ichiro, sample}},
        {"google-old-labels.csv", SourceFormat::GoogleCsv, SourceEncoding::Utf8WithBom, {mary, kenji, corp}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const ContactSource source = ReadFixture(c.fixture);
        EXPECT_EQ(source.format, c.format);
        EXPECT_EQ(source.encoding, c.encoding);
        EXPECT_EQ(source.contacts, c.contacts);
        // A recognised layout offers no columns for the user to remap. In the tests below, columns
        // appears for MappedCsv and for headerless input.
        EXPECT_FALSE(source.columns);
    }
}

TEST(CsvReaderTest, SeparatorsAndUtf16ReadAlike)
{
    // Encodes text as UTF-16 bytes after a byte order mark. Each code unit splits into a high and
    // a low byte, so unit 0x1234 gives 12 34 big-endian and 34 12 little-endian.
    const auto utf16 = [](std::u16string_view text, bool bigEndian) {
        std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (const char16_t unit : text) {
            const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
            bytes += bigEndian ? high : low;
            bytes += bigEndian ? low : high;
        }
        return bytes;
    };
    struct Case {
        const char* what;
        std::string bytes;
        SourceEncoding encoding;
    };
    // The same one-row table, written with several separators and encodings, must read
    // identically. In the quoted case the first title holds a comma, so outside quotes the
    // semicolon has no rival and wins.
    const Case cases[] = {
        {"comma", "名前,電話\r\n北川,011\r\n", SourceEncoding::Utf8},
        {"semicolon", "名前;電話\r\n北川;011\r\n", SourceEncoding::Utf8},
        {"tab", "名前\t電話\n北川\t011\n", SourceEncoding::Utf8},
        {"quoted separators do not count", "\"名前,\";電話\r\n北川;011\r\n", SourceEncoding::Utf8},
        {"UTF-16 LE", utf16(u"名前\t電話\r\n北川\t011\r\n", false), SourceEncoding::Utf16Le},
        {"UTF-16 BE", utf16(u"名前,電話\r\n北川,011\r\n", true), SourceEncoding::Utf16Be},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 名前, is listed so that the quoted case's first title, comma included, still matches a
        // known title.
        const ContactSource source = ReadContacts(c.bytes, {{"名前", ContactField::Name}, {"名前,", ContactField::Name},
                                                            {"電話", ContactField::Phone}});
        EXPECT_EQ(source.format, SourceFormat::KavelCsv);
        EXPECT_EQ(source.encoding, c.encoding);
        EXPECT_EQ(source.contacts, (std::vector<Contact>{{.name = "北川", .phone = "011"}}));
    }
}

TEST(CsvReaderTest, FilesOfOtherKindsAreNamedForWhatTheyAre)
{
    struct Case {
        std::string bytes;
        const char* named;
    };
    // Each case pairs the first bytes of a foreign file with text its error message must contain.
    // Cases with NUL bytes use the pointer-and-length constructor, since a plain literal would
    // stop at the first NUL. Detection must also see past a BOM, blank lines and lower case, and a
    // file of only whitespace counts as empty.
    const Case cases[] = {
        {"BEGIN:VCALENDAR\r\nVERSION:2.0\r\nEND:VCALENDAR\r\n", "予定表（iCalendar）"},
        {"\xEF\xBB\xBF\r\nbegin:vcalendar\r\n", "予定表（iCalendar）"},
        {std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), "画像（PNG）"},
        {"\xFF\xD8\xFF\xE0\x00\x10JFIF", "画像（JPEG）"},
        {"GIF89a\x01\x00", "画像（GIF）"},
        {std::string("PK\x03\x04\x14\0\x06\0", 8), "ZIP 形式"},
        {"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", "Excel・Word"},
        {"%PDF-1.7\n", "PDF"},
        {std::string("N\0a\0m\0e\0,\0E\0\r\0\n\0", 16), "BOM のない UTF-16"},
        {std::string("\0\0\0", 3), "テキストではない"},
        {"\x01\x02\x03\x04\x05\x06\x07\x08a", "テキストではない"},
        {" \r\n\r\n", "ファイルが空です。"},
    };
    for (const Case& c : cases) {
        try {
            ReadContacts(c.bytes, kKavelTitles);
            // Reached only if nothing was thrown. An exception of any other type escapes and fails
            // the test as well.
            ADD_FAILURE() << "no error for " << c.named;
        } catch (const ContactFormatError& error) {
            // A substring check, so the message may say more than the name it must contain.
            EXPECT_NE(std::string(error.what()).find(c.named), std::string::npos) << error.what();
        }
    }
}

TEST(CsvReaderTest, AnUnknownHeaderIsReadByGuessedUsesThatTheUserMayChange)
{
    // Semicolon-separated, with titles the reader does not know; the second person has only a
    // name.
    const std::string file = "氏名;携帯;趣味;会社\r\n北川 一;090-1111-2222;釣り;北川商店\r\n南 二;;;\r\n";
    ContactSource source = ReadContacts(file, kKavelTitles);
    EXPECT_EQ(source.format, SourceFormat::MappedCsv);
    ASSERT_TRUE(source.columns);
    EXPECT_EQ(source.columns->titles, (std::vector<std::string>{"氏名", "携帯", "趣味", "会社"}));
    EXPECT_EQ(source.columns->samples, (std::vector<std::string>{"北川 一", "090-1111-2222", "釣り", "北川商店"}));
    EXPECT_TRUE(source.columns->header);
    // Guessed uses, one per column. The two unknown columns are guessed as MemoPage, yet the
    // expected contact below holds their values as extras labelled by title, not in memoPage.
    const std::vector<ColumnUse> guessed = {ContactField::Name, ContactField::Phone, ContactField::MemoPage,
                                            ContactField::MemoPage};
    EXPECT_EQ(source.columns->uses, guessed);
    Contact kitagawa{.name = "北川 一", .phone = "090-1111-2222"};
    kitagawa.extras = {{"趣味", "釣り"}, {"会社", "北川商店"}};
    // Empty cells add nothing, so the second person is a name only.
    EXPECT_EQ(source.contacts, (std::vector<Contact>{kitagawa, {.name = "南 二"}}));

    // The user's uses; a column left out is not kept.
    ReadChoices choices;
    // std::nullopt leaves a column out entirely. Two Name columns join with a space, giving "北川 一
    // 北川商店", and Memo1 takes the phone.
    choices.uses = {ContactField::Name, ContactField::Memo1, std::nullopt, ContactField::Name};
    source = ReadContacts(file, kKavelTitles, choices);
    EXPECT_EQ(source.columns->uses, choices.uses);
    EXPECT_EQ(source.contacts[0], (Contact{.name = "北川 一 北川商店", .memo1 = "090-1111-2222"}));

    // Remembered uses for the same header, asked for by its key.
    std::string asked;
    ReadChoices remembered;
    // The callback receives the header's key and returns uses for it. These replace the guesses,
    // so the name column now fills mail.
    remembered.recall = [&](const std::string& key) {
        asked = key;
        return std::vector<ColumnUse>{ContactField::Mail, std::nullopt, std::nullopt, std::nullopt};
    };
    source = ReadContacts(file, kKavelTitles, remembered);
    EXPECT_EQ(asked, source.columns->key);
    EXPECT_EQ(source.contacts[0], (Contact{.mail = "北川 一"}));
    // A header with one column fewer must produce a different key, so uses remembered for one
    // header are not recalled for another.
    EXPECT_NE(ReadContacts("氏名;携帯;趣味\r\n", kKavelTitles).columns->key, asked);
}

TEST(CsvReaderTest, AFileWithoutHeaderIsToldByItsData)
{
    struct Case {
        const char* what;
        std::string file;
        // std::nullopt lets the reader decide from the first row; true forces that row to be taken
        // as titles.
        std::optional<bool> header;
        bool hasHeader;
        std::size_t people;
    };
    // A first row holding a mail address, phone number or web address is data, so that file has no
    // header. A first row without such values is taken as titles. When the user insists on a
    // header, the first data row is consumed as titles and one person remains.
    const Case cases[] = {
        {"a mail address", "山田,taro@example.jp\r\n鈴木,x@example.jp\r\n", std::nullopt, false, 2},
        {"a phone number", "山田\t03-1234-5678\n", std::nullopt, false, 1},
        {"a web address", "山田;https://example.jp/\r\n", std::nullopt, false, 1},
        {"titles only", "氏名,趣味\r\n山田,釣り\r\n", std::nullopt, true, 1},
        {"the user says it has one", "山田,taro@example.jp\r\n鈴木,x@example.jp\r\n", true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReadChoices choices;
        choices.header = c.header;
        const ContactSource source = ReadContacts(c.file, kKavelTitles, choices);
        ASSERT_TRUE(source.columns);
        EXPECT_EQ(source.columns->header, c.hasHeader);
        EXPECT_EQ(source.contacts.size(), c.people);
    }
    const ContactSource source = ReadContacts("山田,taro@example.jp,090-1111-2222\r\n", kKavelTitles);
    // Without a header, titles are generated and numbered from 1.
    EXPECT_EQ(source.columns->titles, (std::vector<std::string>{"列1", "列2", "列3"}));
    // Uses are guessed from the values: the first column goes to Name, and the mail and phone
    // cells to Mail and Phone.
    EXPECT_EQ(source.columns->uses,
              (std::vector<ColumnUse>{ContactField::Name, ContactField::Mail, ContactField::Phone}));
    EXPECT_EQ(source.contacts, (std::vector<Contact>{{.name = "山田", .mail = "taro@example.jp",
                                                      .phone = "090-1111-2222"}}));
}

TEST(CsvReaderTest, AnUndeclaredEncodingIsChosenByTheBytesOrTheUser)
{
    const std::string sjis = "name,tel\r\n\x8E\x52\x93\x63,03\r\n";  // 山田
    const std::string utf8 = "name,tel\r\n山田,03\r\n";
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<SourceEncoding> chosen;
        SourceEncoding encoding;
        bool declared;
        std::string name;
    };
    // Without a BOM, the bytes choose the encoding unless ReadChoices names one. A chosen encoding
    // is applied even when it is wrong. Invalid UTF-8 bytes then become U+FFFD one by one, and
    // UTF-8 read as CP932 gives whatever cp932::ToUtf8 makes of the same bytes. A BOM wins over
    // the choice and sets encodingDeclared.
    const Case cases[] = {
        {"Shift_JIS by its bytes", sjis, std::nullopt, SourceEncoding::Cp932, false, "山田"},
        {"UTF-8 by its bytes", utf8, std::nullopt, SourceEncoding::Utf8, false, "山田"},
        {"Shift_JIS read as UTF-8", sjis, SourceEncoding::Utf8, SourceEncoding::Utf8, false, "\uFFFDR\uFFFDc"},
        {"UTF-8 read as Shift_JIS", utf8, SourceEncoding::Cp932, SourceEncoding::Cp932, false, cp932::ToUtf8("山田")},
        {"a BOM is believed", "\xEF\xBB\xBF" + utf8, SourceEncoding::Cp932, SourceEncoding::Utf8WithBom, true, "山田"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReadChoices choices;
        choices.encoding = c.chosen;
        const ContactSource source =
            ReadContacts(c.bytes, {{"name", ContactField::Name}, {"tel", ContactField::Phone}}, choices);
        EXPECT_EQ(source.encoding, c.encoding);
        EXPECT_EQ(source.encodingDeclared, c.declared);
        ASSERT_EQ(source.contacts.size(), 1u);
        EXPECT_EQ(source.contacts[0].name, c.name);
    }
}

TEST(CsvReaderTest, UndecodableBytesBecomeReplacementCharacters)
{
    // Neither UTF-8 nor whole CP932: a lone lead byte at the end.
    const ContactSource source = ReadContacts("\x96\xBC\x91\x4F\r\n\x8A\xBF\x81\r\n", {{"名前", ContactField::Name}});
    EXPECT_EQ(source.encoding, SourceEncoding::Cp932);
    ASSERT_EQ(source.contacts.size(), 1u);
    // The whole leading character decodes, and the lone trailing lead byte becomes a single
    // U+FFFD. The input still counts as Cp932.
    EXPECT_EQ(source.contacts[0].name, "漢\uFFFD");
}

// Input text for ParseCsv and the rows it must return, one CsvRow per record.
struct TableCase {
    const char* what;
    std::string text;
    std::vector<CsvRow> rows;
};

TEST(CsvTableTest, QuotedFieldsAndLineBreaks)
{
    // CR LF, LF and a lone CR each end a record. An empty line yields no row, while a line of bare
    // separators yields empty fields, and a trailing separator adds an empty last field. A quote
    // inside an unquoted field is literal, and an unclosed quote runs to the end of input. Quoted
    // fields keep separators, line breaks and doubled quotes as one quote.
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

TEST(CsvTableTest, TheSeparatorIsTheFirstLinesMostFrequent)
{
    // Only the first line is counted, and quoted text is skipped: "a,b;c,d" has two commas to one
    // semicolon. A first line with no separator, as in "abc\n;;;", or empty text falls back to a
    // comma.
    const std::pair<std::string, char> cases[] = {
        {"a,b;c,d\r\n", ','},       {"a;b;c,d\n", ';'},     {"a\tb\tc;d\n", '\t'},
        {"\"a;b;c\",d\n", ','},    {"abc\n;;;", ','},      {"", ','},
    };
    for (const auto& [text, separator] : cases)
        EXPECT_EQ(FindSeparator(text), separator) << text;
}

}  // namespace
}  // namespace kavel::interchange
