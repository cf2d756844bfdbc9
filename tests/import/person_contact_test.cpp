// A person as a contact and a contact as a person: the texts CP932 cannot
// hold, bytes that do not decode, and what the record file cannot hold.

#include "import/person_contact.h"

#include "document/group_entries.h"
#include "document_fixture.h"
#include "window_rules/user_form.h"
#include "interchange/vcard_writer.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace kavel {
namespace {

using interchange::Contact;
using interchange::ContactField;
using interchange::ContactSex;
using test::Sjis;

// Commas become full-width commas, and each tab or line break becomes one space; CRLF counts as
// one break, so "line1\r\nline2" gives "line1 line2".
TEST(RecordSafeText, KeepsEveryPersonOnOneLineOfWholeFields)
{
    struct Case {
        std::string text;
        std::string safe;
    };
    const Case cases[] = {
        {"a,b", Sjis("a，b")},
        {"\"x\",\"y\"", Sjis("\"x\"，\"y\"")},
        {"line1\r\nline2\nline3\rend", "line1 line2 line3 end"},
        {"tab\there", "tab here"},
        {Sjis("ソ表"), Sjis("ソ表")},  // 0x5C and 0x7C as second bytes stay
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecordSafeText(c.text), c.safe) << c.text;
}

TEST(MemoSafeText, GivesEveryLineBreakTheMemoBoxForm)
{
    // LF, CRLF and CR each become CRLF and the NUL is removed, so "d\0e" gives "de"; the length 11
    // keeps the NUL.
    EXPECT_EQ(MemoSafeText(std::string("a\nb\r\nc\rd\0e", 11)), "a\r\nb\r\nc\r\nde");
}

TEST(PersonOfContact, ReplacesWhatCp932CannotHoldAndTellsWhere)
{
    Contact contact;
    contact.name = "𠮷野家";
    contact.mail = "a,b@example.jp";
    contact.address = "東京😀都";
    contact.memo1 = "髙橋";  // CP932 holds it
    contact.memoPage = "line1\nline2";
    contact.extras = {{"誕生日", "2000-01-02"}, {"会社", "😀社"}};
    contact.sex = ContactSex::Female;
    contact.group = "友人,仕事";
    const ImportedPerson person = PersonOfContact(contact);

    // Each character outside CP932 becomes a single 〓, even 𠮷, which takes four bytes in UTF-8.
    EXPECT_EQ(person.record.name(), Sjis("〓野家"));
    // A comma is replaced without counting as unheld text.
    EXPECT_EQ(person.record.mail(), Sjis("a，b@example.jp"));
    EXPECT_EQ(person.record.address(), Sjis("東京〓都"));
    EXPECT_EQ(person.record.memo1(), Sjis("髙橋"));
    EXPECT_EQ(person.record.sex(), 2);
    // An imported person has no code yet.
    EXPECT_EQ(person.record.code(), "");
    // The group name gets the same comma replacement as record fields.
    EXPECT_EQ(person.groupName, Sjis("友人，仕事"));
    // The memo page's LF becomes CRLF, and each extra follows as "title: value" with 〓 where
    // needed.
    EXPECT_EQ(person.memoText, Sjis("line1\r\nline2\r\n誕生日: 2000-01-02\r\n会社: 〓社"));
    // Only fields that lost characters are listed, in field order and with their first text; memo1
    // holds 髙橋. For the memo page the text given is the extra's line, not the whole page.
    ASSERT_EQ(person.unheld.size(), 3u);
    EXPECT_EQ(person.unheld[0].field, ContactField::Name);
    EXPECT_EQ(person.unheld[0].text, "𠮷野家");
    EXPECT_EQ(person.unheld[1].field, ContactField::Address);
    EXPECT_EQ(person.unheld[2].field, ContactField::MemoPage);
    EXPECT_EQ(person.unheld[2].text, "会社: 😀社");
}

// The memo page names the fields by the titles of an empty program folder's
// settings, the default ones.
using PersonOfContactInAFolder = test::ProgramFolderTest;

TEST_F(PersonOfContactInAFolder, CutsATextLongerThanItsFieldBetweenCharactersAndKeepsTheRestOnTheMemoPage)
{
    struct Case {
        const char* what;
        Contact contact;
        std::string name;
        std::string group;
        std::string memo;
        std::vector<CutText> cut;
    };
    // Three bytes past the limit move to the memo page.
    const std::string longName(kMaxFieldBytes + 3, 'a');
    // 山 is two bytes: the limit falls inside the last one, which goes whole.
    std::string japanese(kMaxFieldBytes - 1, 'b');
    japanese += "山田";
    // kMaxGroupNameBytes - 1 bytes plus the two bytes of 組 are one byte too many, so 組 moves
    // whole: two bytes.
    const std::string group(kMaxGroupNameBytes - 1, 'g');
    // The rest goes on the memo page as "title（続き）: rest", after any memo text and a CRLF, and
    // each cut is recorded with its field and the bytes moved.
    const Case cases[] = {
        {"a name of the limit", {.name = std::string(kMaxFieldBytes, 'a')}, std::string(kMaxFieldBytes, 'a'), "", "", {}},
        {"a name past it", {.name = longName, .memoPage = "note"}, std::string(kMaxFieldBytes, 'a'), "",
         Sjis("note\r\n名前（続き）: aaa"), {{ContactField::Name, 3}}},
        {"a double-byte character at the limit", {.name = "x", .address = japanese}, "x", "",
         Sjis("住所（続き）: 山田"), {{ContactField::Address, 4}}},
        {"a group name past a group's limit", {.name = "x", .group = group + "組"}, "x", group,
         Sjis("グループ名（続き）: 組"), {{ContactField::Group, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ImportedPerson person = PersonOfContact(c.contact);
        EXPECT_EQ(person.record.name(), c.name);
        EXPECT_EQ(person.groupName, c.group);
        EXPECT_EQ(person.memoText, c.memo);
        ASSERT_EQ(person.cut.size(), c.cut.size());
        for (std::size_t i = 0; i < c.cut.size(); ++i) {
            EXPECT_EQ(person.cut[i].field, c.cut[i].field);
            EXPECT_EQ(person.cut[i].movedBytes, c.cut[i].movedBytes);
        }
    }
    // Without a name the cut address still keeps kMaxFieldBytes - 1 bytes.
    EXPECT_EQ(PersonOfContact({.address = japanese}).record.address(), std::string(kMaxFieldBytes - 1, 'b'));
}

TEST(PersonOfContact, AContactWithoutANameIsNamedAfterItsCompanyOrMail)
{
    struct Case {
        Contact contact;
        std::string name;
    };
    // The company names the person only when there is no name, with its comma replaced; then the
    // mail does; a phone alone leaves the name empty.
    const Case cases[] = {
        {{.name = "Ito", .mail = "i@example.jp", .company = "ACME"}, "Ito"},
        {{.mail = "i@example.jp", .company = "ACME, Inc."}, Sjis("ACME， Inc.")},
        {{.mail = "i@example.jp"}, "i@example.jp"},
        {{.phone = "03"}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PersonOfContact(c.contact).record.name(), c.name) << c.contact.mail;
}

TEST(PersonOfContact, TakesTheReadingAsThePersonsAndKeepsTheCompanyOnTheMemoPage)
{
    const Contact contact{.name = "山田 太郎",
                          .memoPage = "memo",
                          .reading = "やまだ, 😀",
                          .company = "サンプル",
                          .extras = {{"BDAY", "1980-04-01"}}};
    const ImportedPerson person = PersonOfContact(contact);
    // The reading gets the same comma and 〓 replacement as other fields.
    EXPECT_EQ(person.record.reading(), Sjis("やまだ， 〓"));
    // The company line uses a full-width colon and follows the memo text, before the extras
    // written with ": ".
    EXPECT_EQ(person.memoText, Sjis("memo\r\n会社：サンプル\r\nBDAY: 1980-04-01"));
    ASSERT_EQ(person.unheld.size(), 1u);
    EXPECT_EQ(person.unheld[0].field, ContactField::Reading);
    EXPECT_EQ(person.unheld[0].text, "やまだ, 😀");
    // The reading field is shown to the user as ふりがな.
    EXPECT_EQ(FieldDisplayName(ContactField::Reading), "ふりがな");
}

TEST(ContactOfPerson, TakesEveryFieldAndLeavesOutWhatDoesNotDecode)
{
    const std::string undecodable = "\x85\x40";  // a character of no CP932 row
    // The name and the address each end in an undecodable pair of bytes.
    UserRecord person({"c1", Sjis("山田") + undecodable, "g1", "AB", "y@example.jp", "http://y.example.jp/",
                       "30", "tokyo" + undecodable, "03", "m1", "m2", Sjis("やまだ")},
                      1);
    int undecoded = 0;
    // undecoded counts the fields that lost bytes, here the name and the address: two. The bytes
    // are dropped rather than replaced, and the memo page's CRLF becomes LF.
    const Contact contact = ContactOfPerson(person, Sjis("友人"), Sjis("一行目\r\n二行目"), undecoded);
    EXPECT_EQ(undecoded, 2);
    EXPECT_EQ(contact.name, "山田");
    EXPECT_EQ(contact.address, "tokyo");
    EXPECT_EQ(contact.group, "友人");
    EXPECT_EQ(contact.memoPage, "一行目\n二行目");
    EXPECT_EQ(contact.sex, ContactSex::Male);
    EXPECT_EQ(contact.code, "c1");
    EXPECT_EQ(contact.bloodType, "AB");
    EXPECT_EQ(contact.memo2, "m2");
    EXPECT_EQ(contact.reading, "やまだ");

    // Back as a person, it is the same but for the code.
    const ImportedPerson back = PersonOfContact(contact);
    // Everything came from CP932 text, so nothing is unheld on the way back.
    EXPECT_TRUE(back.unheld.empty());
    EXPECT_EQ(back.record.name(), Sjis("山田"));
    EXPECT_EQ(back.record.url(), person.url());
    EXPECT_EQ(back.record.reading(), person.reading());
    EXPECT_EQ(back.groupName, Sjis("友人"));
    EXPECT_EQ(back.memoText, Sjis("一行目\r\n二行目"));
}

// What the files of other programs bring in goes out again as vCard and
// comes back as the same people: the readings, companies and extras on their
// memo pages included.
TEST(PersonOfContact, PeopleFromOtherProgramsComeBackFromTheirExport)
{
    // Files exported by several programs, in vCard versions 2.1, 3.0 and 4.0.
    for (const char* fixture : {"google-3.0.vcf", "icloud-3.0.vcf", "android-2.1.vcf", "feature-phone-2.1.vcf",
                                "thunderbird-4.0.vcf"}) {
        SCOPED_TRACE(fixture);
        const interchange::ContactSource source =
            interchange::ReadContacts(test::ReadFixture("interchange/" + std::string(fixture)), {});
        std::vector<ImportedPerson> people;
        std::vector<Contact> exported;
        for (const Contact& contact : source.contacts) {
            people.push_back(PersonOfContact(contact));
            int undecodable = 0;
            exported.push_back(ContactOfPerson(people.back().record, people.back().groupName,
                                               people.back().memoText, undecodable));
            // A person made from a contact always decodes fully, since what CP932 cannot hold was
            // already replaced with 〓.
            EXPECT_EQ(undecodable, 0);
        }
        // The exported contacts are written as vCards and read once more.
        const interchange::ContactSource again = interchange::ReadContacts(interchange::WriteVCards(exported), {});
        ASSERT_EQ(again.contacts.size(), people.size());
        for (std::size_t i = 0; i < people.size(); ++i) {
            const ImportedPerson back = PersonOfContact(again.contacts[i]);
            int undecodable = 0;
            // After the second trip the contact equals the first export and the memo page is
            // unchanged, so one pass settles the conversion.
            EXPECT_EQ(ContactOfPerson(back.record, back.groupName, back.memoText, undecodable), exported[i]);
            EXPECT_EQ(back.memoText, people[i].memoText);
        }
    }
}

}  // namespace
}  // namespace kavel
