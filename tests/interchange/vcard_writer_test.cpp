#include "contact_printing.h"
#include "interchange/contact_reader.h"
#include "interchange/vcard_writer.h"

#include <gtest/gtest.h>

namespace kavel::interchange {
namespace {

std::vector<std::string> PhysicalLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "the last line has no CR LF";
    return lines;
}

TEST(VCardWriterTest, OneCardByteForByte)
{
    Contact contact;
    contact.name = "山田　太郎";
    contact.mail = "taro@example.jp";
    contact.url = "https://example.jp/a,b;c\\d";
    contact.phone = "03-1234-5678";
    contact.address = "〒1 東京都千代田区千代田一丁目1番1号 \"本館\" ^東側^ 受付, 3階; 奥";
    contact.bloodType = "A";
    contact.age = "45";
    contact.memo1 = "会議, 月曜";
    contact.memoPage = "一行目\n二行目; \\終わり";
    contact.sex = ContactSex::Female;
    contact.group = "友人,大学";
    contact.code = "0000123";

    const std::string expected =
        "BEGIN:VCARD\r\n"
        "VERSION:4.0\r\n"
        "FN:山田　太郎\r\n"
        "N:山田;太郎;;;\r\n"
        "EMAIL:taro@example.jp\r\n"
        "URL:https://example.jp/a,b;c\\\\d\r\n"
        "TEL:03-1234-5678\r\n"
        // 75 octets, then 1 + 73: the second cut steps back before "丁".
        "ADR;LABEL=\"〒1 東京都千代田区千代田一丁目1番1号 ^'本館^' \r\n"
        " ^^東側^^ 受付, 3階; 奥\":;;〒1 東京都千代田区千代田一丁\r\n"
        " 目1番1号 \"本館\" ^東側^ 受付\\, 3階\\; 奥;;;;\r\n"
        "NOTE:メモ１：会議\\, 月曜\\nメモ２：\\n一行目\\n二行目\\; \\\\\r\n"
        " 終わり\r\n"
        "CATEGORIES:友人\\,大学\r\n"
        "GENDER:F\r\n"
        "X-KAVEL-BLOODTYPE:A\r\n"
        "X-KAVEL-AGE:45\r\n"
        "UID:0000123\r\n"
        "END:VCARD\r\n";
    EXPECT_EQ(WriteVCards(std::span(&contact, 1)), expected);
}

TEST(VCardWriterTest, EmptyFieldsAreLeftOutButTheNameAndSex)
{
    const Contact empty;
    EXPECT_EQ(WriteVCards(std::span(&empty, 1)), "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:\r\nGENDER:U\r\nEND:VCARD\r\n");
    EXPECT_EQ(WriteVCards({}), "");
}

TEST(VCardWriterTest, NameSplitAtItsFirstBlank)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"山田 太郎", "N:山田;太郎;;;"},      {"山田　太郎", "N:山田;太郎;;;"}, {"Madonna", "N:Madonna;;;;"},
        {"a b　c", "N:a;b　c;;;"},           {"a　b c", "N:a;b c;;;"},        {" x", "N:;x;;;"},
        {"Smith, Jr.", "N:Smith\\,;Jr.;;;"},
    };
    for (const auto& [name, line] : cases) {
        Contact contact;
        contact.name = name;
        EXPECT_EQ(PhysicalLines(WriteVCards(std::span(&contact, 1))).at(3), line) << name;
    }
}

TEST(VCardWriterTest, FoldsAt75OctetsBetweenCharacters)
{
    // Characters of 1 to 4 octets, each run shifted so that every possible
    // cut falls inside a character somewhere.
    for (const std::string unit : {"a", "é", "あ", "😀", "\xEF\xBF\xBD"}) {
        for (std::size_t shift = 0; shift < 4; ++shift) {
            Contact contact;
            contact.name = std::string(shift, 'x');
            for (int i = 0; i < 200; ++i)
                contact.name += unit;
            const std::vector<std::string> lines = PhysicalLines(WriteVCards(std::span(&contact, 1)));
            std::string unfolded;
            for (std::size_t i = 2; i < lines.size() && lines[i] != "END:VCARD"; ++i) {
                const std::string& line = lines[i];
                EXPECT_LE(line.size(), 75u) << unit << shift;
                if (lines[i + 1].starts_with(' ')) {
                    EXPECT_GE(line.size(), 72u) << unit << shift << ": cut more than a character early";
                }
                if (line.starts_with(' ')) {
                    EXPECT_NE(static_cast<unsigned char>(line[1]) & 0xC0, 0x80) << unit << shift;
                    unfolded += line.substr(1);
                } else if (line.starts_with("FN:")) {
                    unfolded = line;
                } else {
                    break;
                }
            }
            EXPECT_EQ(unfolded, "FN:" + contact.name) << unit << shift;
        }
    }
}

struct RoundTripCase {
    const char* what;
    std::vector<Contact> contacts;
};

Contact Full()
{
    Contact contact;
    contact.name = "佐藤　花子";
    contact.mail = "hanako@example.jp";
    contact.url = "http://example.jp/?a=1;b=2,3";
    contact.phone = "090-0000-0000";
    contact.address = "東京都港区1-2-3";
    contact.bloodType = "AB";
    contact.age = "30";
    contact.memo1 = "memo one";
    contact.memo2 = "memo two";
    contact.memoPage = "page";
    contact.sex = ContactSex::Male;
    contact.group = "家族";
    contact.code = "42";
    return contact;
}

std::vector<RoundTripCase> RoundTripCases()
{
    const std::string tricky = "a,b;c\\d\\ne\"f^g'h:i\tj\\,";
    const std::string longText = [] {
        std::string text;
        for (int i = 0; i < 120; ++i)
            text += "長い値、with ASCII; 😀 ";
        return text;
    }();
    std::vector<RoundTripCase> cases;
    cases.push_back({"every field", {Full()}});
    Contact special = Full();
    for (std::string* field : {&special.name, &special.mail, &special.url, &special.phone, &special.address,
                               &special.bloodType, &special.age, &special.memo1, &special.memo2, &special.memoPage,
                               &special.group, &special.code})
        *field = tricky;
    cases.push_back({"commas, semicolons, backslashes, quotes and carets", {special}});
    Contact longOne = Full();
    for (std::string* field : {&longOne.name, &longOne.address, &longOne.memo1, &longOne.memoPage, &longOne.group})
        *field = longText;
    cases.push_back({"long lines", {longOne}});
    cases.push_back({"an empty contact", {Contact{}}});

    std::vector<Contact> names;
    for (const char* name : {"山田　太郎", "　", " ", "a  b", "Madonna", "\uFFFD\uFFFD"}) {
        Contact contact;
        contact.name = name;
        names.push_back(contact);
    }
    cases.push_back({"blank and full-width blank names", names});

    std::vector<Contact> memos;
    const std::vector<Contact> memoShapes = [] {
        std::vector<Contact> shapes(8);
        shapes[0].memoPage = "line 1\nline 2\n\nline 4\n";
        shapes[1].memoPage = "\n\nstarts with empty lines";
        shapes[2].memo2 = "only memo 2";
        shapes[3].memo1 = "only memo 1";
        shapes[4].memoPage = "メモ１：looks like a memo\nメモ２：too\nrest";
        shapes[5].memo1 = "メモ２：";
        shapes[5].memoPage = "メモ１：";
        shapes[6].memo2 = "two";
        shapes[6].memoPage = "\n";
        shapes[7].memoPage = "メモ１：x";
        return shapes;
    }();
    cases.push_back({"memos in every shape", memoShapes});

    Contact extras = Full();
    extras.extras = {{"Birthday", "1980-01-01"}, {"a \"quoted\" ^label^", "two\nlines; and, commas"}, {"", "no label"}};
    cases.push_back({"extras", {extras}});
    Contact female = Full();
    female.sex = ContactSex::Female;
    Contact unknown = Full();
    unknown.sex = ContactSex::Unknown;
    cases.push_back({"several cards", {Full(), female, unknown}});
    return cases;
}

TEST(VCardWriterTest, ReadingWhatWasWrittenGivesTheSameContacts)
{
    for (const RoundTripCase& c : RoundTripCases()) {
        const std::string file = WriteVCards(c.contacts);
        const ContactSource source = ReadContacts(file, {});
        EXPECT_EQ(source.contacts, c.contacts) << c.what << "\n" << file;
        EXPECT_EQ(source.encoding, SourceEncoding::Utf8) << c.what;
    }
}

}  // namespace
}  // namespace kavel::interchange
