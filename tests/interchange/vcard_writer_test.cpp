/*
 * Tests the vCard writer in three ways: the exact text it writes for fixed contacts in vCard 3.0
 * and 4.0, line folding at character boundaries, and round trips through the contact reader.
 * CardCases and RoundTripCases build fresh tables of cases, and the TEST bodies loop over them.
 * PhysicalLines splits the writer's output at CR LF so a test can check single lines. Each case
 * carries a label, which is streamed into its failure messages.
 */
#include "contact_printing.h"
#include "interchange/contact_reader.h"
#include "interchange/vcard_writer.h"

#include <gtest/gtest.h>

namespace kavel::interchange {
namespace {

// Splits text at each CR LF and drops the terminators. The expectation afterwards fails when text
// is left after the last CR LF, so every physical line must end with one. Empty text gives no
// lines and passes.
std::vector<std::string> PhysicalLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Each pass takes the text from start to the next CR LF, then moves start two octets past it.
    // When no CR LF remains, start is at the end only if the text ended with one.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "the last line has no CR LF";
    return lines;
}

// One writer case: a contact and the exact text expected for each vCard version, with what
// labelling any failure.
struct CardCase {
    const char* what;
    Contact contact;
    std::string v30;  // the card as vCard 3.0
    std::string v40;  // and as vCard 4.0
};

// The expected cards fix the escaping. In NOTE a newline becomes \n, a comma \, and a backslash
// \\. CATEGORIES escapes its comma so the group stays one category. URL doubles its backslash but
// leaves its comma bare. In 4.0, ADR's quoted LABEL parameter turns a double quote into ^' and a
// caret into ^^.
std::vector<CardCase> CardCases()
{
    Contact yamada;
    yamada.name = "山田　太郎";
    yamada.mail = "taro@example.jp";
    yamada.url = "https://example.jp/a,b;c\\d";
    yamada.phone = "03-1234-5678";
    yamada.address = "〒1 東京都千代田区千代田一丁目1番1号 \"本館\" ^東側^ 受付, 3階; 奥";
    yamada.bloodType = "A";
    yamada.age = "45";
    yamada.memo1 = "会議, 月曜";
    yamada.memoPage = "一行目\n二行目; \\終わり";
    yamada.sex = ContactSex::Female;
    yamada.group = "友人,大学";
    // The code becomes UID, and blood type and age become X-KAVEL- lines. Female sex is written as
    // X-GENDER:Female in 3.0 but GENDER:F in 4.0.
    yamada.code = "0000123";
    // Only N and ADR escape a semicolon, where it would end a component.
    const std::string yamadaBody =
        "FN:山田　太郎\r\n"
        "N:山田;太郎;;;\r\n"
        "EMAIL:taro@example.jp\r\n"
        "URL:https://example.jp/a,b;c\\\\d\r\n"
        "TEL:03-1234-5678\r\n";
    // Memo 1 gets the メモ１： label, and the memo page follows it after an escaped newline in the
    // same NOTE.
    const std::string yamadaNote =
        "NOTE:メモ１：会議\\, 月曜\\n一行目\\n二行目; \\\\終わり\r\n"
        "CATEGORIES:友人\\,大学\r\n";
    const std::string yamadaEnd =
        "X-KAVEL-BLOODTYPE:A\r\n"
        "X-KAVEL-AGE:45\r\n"
        "UID:0000123\r\n"
        "END:VCARD\r\n";
    // These cases also fix the fallbacks. With no name, FN takes the mail, then an ORG extra.
    // Every 3.0 case writes an N, even an empty one, while 4.0 writes N only when there is a name
    // or a reading. A reading adds SORT-AS to N in 4.0.
    return {
        {"a Japanese name and every field", yamada,
         "BEGIN:VCARD\r\nVERSION:3.0\r\n" + yamadaBody +
             // 75 octets, then 1 + 24.
             "ADR:;;〒1 東京都千代田区千代田一丁目1番1号 \"本館\" ^東側\r\n"
             " ^ 受付\\, 3階\\; 奥;;;;\r\n" +
             yamadaNote + "X-GENDER:Female\r\n" + yamadaEnd,
         "BEGIN:VCARD\r\nVERSION:4.0\r\n" + yamadaBody +
             // 75 octets, then 1 + 73: the second cut steps back before "丁".
             "ADR;LABEL=\"〒1 東京都千代田区千代田一丁目1番1号 ^'本館^' \r\n"
             " ^^東側^^ 受付, 3階; 奥\":;;〒1 東京都千代田区千代田一丁\r\n"
             " 目1番1号 \"本館\" ^東側^ 受付\\, 3階\\; 奥;;;;\r\n" +
             yamadaNote + "GENDER:F\r\n" + yamadaEnd},
        {"a Western name keeps its order; semicolons in single values stay bare",
         {.name = "Mary Ann Lee", .mail = "m;a@example.com", .phone = "+1 555;2", .memoPage = "a;b, c",
          .sex = ContactSex::Male, .group = "x;y"},
         "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Mary Ann Lee\r\nN:Lee;Mary Ann;;;\r\nEMAIL:m;a@example.com\r\n"
         "TEL:+1 555;2\r\nNOTE:a;b\\, c\r\nCATEGORIES:x;y\r\nX-GENDER:Male\r\nEND:VCARD\r\n",
         "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Mary Ann Lee\r\nN:Lee;Mary Ann;;;\r\nEMAIL:m;a@example.com\r\n"
         "TEL:+1 555;2\r\nNOTE:a;b\\, c\r\nCATEGORIES:x;y\r\nGENDER:M\r\nEND:VCARD\r\n"},
        {"no name: the mail names the card; only memo 2 is labelled",
         {.mail = "hanako@example.jp", .memo2 = "二"},
         "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:hanako@example.jp\r\nN:;;;;\r\nEMAIL:hanako@example.jp\r\n"
         "NOTE:メモ２：二\r\nEND:VCARD\r\n",
         "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:hanako@example.jp\r\nEMAIL:hanako@example.jp\r\n"
         "NOTE:メモ２：二\r\nEND:VCARD\r\n"},
        {"no name and no mail: the company names the card",
         {.memo1 = "一", .extras = {{"ORG", "株式会社カヴェル"}}},
         "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:株式会社カヴェル\r\nN:;;;;\r\nNOTE:メモ１：一\r\n"
         "X-KAVEL-EXTRA;X-LABEL=\"ORG\":株式会社カヴェル\r\nEND:VCARD\r\n",
         "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:株式会社カヴェル\r\nNOTE:メモ１：一\r\n"
         "X-KAVEL-EXTRA;X-LABEL=\"ORG\":株式会社カヴェル\r\nEND:VCARD\r\n"},
        {"a reading: its parts as phones read them, and as N's sort key in 4.0",
         {.name = "山田 太郎", .reading = "やまだ たろう"},
         "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:山田 太郎\r\nN:山田;太郎;;;\r\nX-PHONETIC-LAST-NAME:やまだ\r\n"
         "X-PHONETIC-FIRST-NAME:たろう\r\nEND:VCARD\r\n",
         "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:山田 太郎\r\nN;SORT-AS=\"やまだ,たろう\":山田;太郎;;;\r\n"
         "X-PHONETIC-LAST-NAME:やまだ\r\nX-PHONETIC-FIRST-NAME:たろう\r\nEND:VCARD\r\n"},
        {"a reading without a name still gives 4.0 its N", {.reading = "すずき"},
         "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:\r\nN:;;;;\r\nX-PHONETIC-LAST-NAME:すずき\r\nEND:VCARD\r\n",
         "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:\r\nN;SORT-AS=\"すずき\":;;;;\r\nX-PHONETIC-LAST-NAME:すずき\r\n"
         "END:VCARD\r\n"},
        {"an empty contact: no sex, no N in 4.0", {},
         "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:\r\nN:;;;;\r\nEND:VCARD\r\n",
         "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:\r\nEND:VCARD\r\n"},
    };
}

// Each contact is written alone through a one-element span, so the expected text is a single card.
// An empty span must give an empty string, with no header.
TEST(VCardWriterTest, CardsByteForByteInBothVersions)
{
    for (const CardCase& c : CardCases()) {
        EXPECT_EQ(WriteVCards(std::span(&c.contact, 1), VCardVersion::V30), c.v30) << c.what;
        EXPECT_EQ(WriteVCards(std::span(&c.contact, 1), VCardVersion::V40), c.v40) << c.what;
    }
    EXPECT_EQ(WriteVCards({}, VCardVersion::V30), "");
}

// Index 3 is the N line, after BEGIN, VERSION and FN. Every name here is non-empty, so 4.0 writes
// N too. The expected lines show that half- and full-width blanks both split, outer blanks are
// trimmed and a run of blanks is one break. Japanese names put their first word in the family
// component, Latin-script ones their last word, with the rest as given name. A name without a
// blank goes whole into the family component.
TEST(VCardWriterTest, NameSplitWhereItShowsABreak)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"山田 太郎", "N:山田;太郎;;;"},
        {"山田　太郎", "N:山田;太郎;;;"},
        {"山田太郎", "N:山田太郎;;;;"},
        {"Madonna", "N:Madonna;;;;"},
        {"John Smith", "N:Smith;John;;;"},
        {"Jean-Luc　Picard", "N:Picard;Jean-Luc;;;"},
        {"José María García", "N:García;José María;;;"},
        {"ヤマダ タロウ 様", "N:ヤマダ;タロウ 様;;;"},
        {"Smith, Jr.", "N:Jr.;Smith\\,;;;"},
        {"　佐藤 花子 ", "N:佐藤;花子;;;"},
        {" x", "N:x;;;;"},
        {"a  b", "N:b;a;;;"},
        {"Ann;Lee", "N:Ann\\;Lee;;;;"},
    };
    for (const auto& [name, line] : cases) {
        Contact contact;
        contact.name = name;
        for (const VCardVersion version : {VCardVersion::V30, VCardVersion::V40})
            EXPECT_EQ(PhysicalLines(WriteVCards(std::span(&contact, 1), version)).at(3), line) << name;
    }
}

TEST(VCardWriterTest, FoldsAt75OctetsBetweenCharacters)
{
    // Characters of 1 to 4 octets, each run shifted so that every possible
    // cut falls inside a character somewhere.
    for (const std::string unit : {"a", "é", "あ", "😀", "\xEF\xBF\xBD"}) {
        for (std::size_t shift = 0; shift < 4; ++shift) {
            Contact contact;
            // A prefix of zero to three x's shifts where character boundaries fall against the
            // 75-octet limit.
            contact.name = std::string(shift, 'x');
            // 200 units make at least 200 octets, so FN folds at least twice even with one-octet
            // characters.
            for (int i = 0; i < 200; ++i)
                contact.name += unit;
            const std::vector<std::string> lines =
                PhysicalLines(WriteVCards(std::span(&contact, 1), VCardVersion::V30));
            std::string unfolded;
            // The loop starts at index 2 to skip BEGIN and VERSION. Stopping at END:VCARD also
            // ensures lines[i + 1] exists.
            for (std::size_t i = 2; i < lines.size() && lines[i] != "END:VCARD"; ++i) {
                const std::string& line = lines[i];
                EXPECT_LE(line.size(), 75u) << unit << shift;
                if (lines[i + 1].starts_with(' ')) {
                    // A character is at most four octets, so stepping a cut back to a boundary
                    // loses at most three octets, which leaves at least 72.
                    EXPECT_GE(line.size(), 72u) << unit << shift << ": cut more than a character early";
                }
                if (line.starts_with(' ')) {
                    // An octet of the form 10xxxxxx continues a UTF-8 character. The first octet
                    // after the fold's blank must not be one, or the cut split a character.
                    EXPECT_NE(static_cast<unsigned char>(line[1]) & 0xC0, 0x80) << unit << shift;
                    unfolded += line.substr(1);
                } else if (line.starts_with("FN:")) {
                    unfolded = line;
                } else {
                    // The first line that is neither FN nor a continuation is the next property,
                    // so the unfolded FN ends there.
                    break;
                }
            }
            // Unfolding removes only the single leading blank of each continuation, so the result
            // must equal the FN line as it was before folding.
            EXPECT_EQ(unfolded, "FN:" + contact.name) << unit << shift;
        }
    }
}

struct RoundTripCase {
    const char* what;
    std::vector<Contact> contacts;
    // What comes back, when it is not `contacts`.
    std::vector<Contact> read{};
};

// Returns a contact with every string field set and male sex; round-trip cases copy it and change
// fields.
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
    contact.reading = "さとう はなこ";
    return contact;
}

std::vector<RoundTripCase> RoundTripCases()
{
    // Mixes characters that vCard escapes or quotes with a literal backslash-n and a trailing
    // backslash-comma, so the writer's own escapes must not be confused with text that only looks
    // like one.
    const std::string tricky = "a,b;c\\d\\ne\"f^g'h:i\tj\\,";
    // 120 repetitions of Japanese, ASCII and a four-octet emoji go far past 75 octets, so each
    // such value folds many times.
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
                               &special.group, &special.code, &special.reading})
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

    std::vector<Contact> readings;
    for (const char* reading : {"やまだ", "ﾔﾏﾀﾞ ﾀﾛｳ", "やまだ　たろう", "yamada taro", "や\"ま^だ' た;ろ\\う:"}) {
        Contact contact;
        contact.name = "山田 太郎";
        contact.reading = reading;
        readings.push_back(contact);
    }
    readings.push_back({.mail = "a@example.jp", .reading = "すずき"});
    // A copy of what was written, changed below where the reader is expected to give back
    // something else.
    std::vector<Contact> readBack = readings;
    // Written in its parts, a reading comes back with one half-width blank
    // between family and given name.
    readBack[2].reading = "やまだ たろう";
    // The last reading contact has no name, so its mail is written as FN, and the reader takes
    // that back as the name.
    readBack[5].name = "a@example.jp";
    cases.push_back({"readings", readings, readBack});

    // NOTE holds memo 1, memo 2 and the memo page behind labels. These shapes give memos and pages
    // that start with labels, empty lines or a lone newline, and the reader must split each back
    // into the same three fields.
    const std::vector<Contact> memoShapes = [] {
        std::vector<Contact> shapes(11);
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
        shapes[8].memo1 = "one";
        shapes[8].memoPage = "メモ２：page";
        shapes[9].memo2 = "two";
        shapes[9].memoPage = "メモ１：page";
        shapes[10].memoPage = "メモ２：";
        return shapes;
    }();
    cases.push_back({"memos in every shape", memoShapes});

    const std::vector<Contact> nameless = {{.mail = "a@example.jp", .phone = "1"},
                                           {.phone = "2", .extras = {{"ORG (WORK)", "Acme\nLabs"}}}};
    std::vector<Contact> named = nameless;
    named[0].name = "a@example.jp";
    named[1].name = "Acme Labs";
    // The first contact is expected back named by its mail, the second by its company, with the
    // company's newline read back as a blank in the name.
    cases.push_back({"no name: the mail or the company names the person", nameless, named});

    Contact extras = Full();
    // Labels with quotes and carets, and an empty label, must survive the X-LABEL parameter.
    // Values with newlines, semicolons and commas must survive escaping.
    extras.extras = {{"Birthday", "1980-01-01"}, {"a \"quoted\" ^label^", "two\nlines; and, commas"}, {"", "no label"}};
    cases.push_back({"extras", {extras}});
    Contact female = Full();
    female.sex = ContactSex::Female;
    Contact unknown = Full();
    unknown.sex = ContactSex::Unknown;
    // Three cards in one file must come back as three contacts in the same order.
    cases.push_back({"several cards", {Full(), female, unknown}});
    return cases;
}

// Runs every case in both versions. ReadContacts must give the contacts back and report the file
// as UTF-8.
TEST(VCardWriterTest, ReadingWhatWasWrittenGivesTheSameContacts)
{
    for (const VCardVersion version : {VCardVersion::V30, VCardVersion::V40}) {
        for (const RoundTripCase& c : RoundTripCases()) {
            const std::string file = WriteVCards(c.contacts, version);
            const ContactSource source = ReadContacts(file, {});
            // An empty read list means the written contacts must come back unchanged. On failure
            // the whole file is printed to show what was written.
            EXPECT_EQ(source.contacts, c.read.empty() ? c.contacts : c.read) << c.what << "\n" << file;
            EXPECT_EQ(source.encoding, SourceEncoding::Utf8) << c.what;
        }
    }
}

}  // namespace
}  // namespace kavel::interchange
