// The plan of an import and the import itself on a book in a temporary
// program folder: counts by the user's choices, new codes and groups, and
// nothing changed at all after a cancel or a failed save.

#include "import/import_plan.h"
#include "import/import_run.h"

#include "document/kavel_doc.h"
#include "document_fixture.h"
#include "platform/file_error.h"
#include "support/file_size_limit.h"

#include <gtest/gtest.h>

#include <set>

namespace kavel {
namespace {

using interchange::Contact;
using test::Sjis;

// Records what the document announces.
class Announcements : public DocumentObserver {
public:
    // Keeps every change kind in order; for PeopleAdded it also keeps the ids, replacing any
    // earlier list.
    void DocumentChanged(const ChangeNotice& notice) override
    {
        kinds.push_back(notice.kind);
        if (notice.kind == DocumentChange::PeopleAdded)
            added.assign(notice.people.begin(), notice.people.end());
    }
    std::vector<DocumentChange> kinds;
    std::vector<PersonId> added;
};

class Import : public test::ProgramFolderTest {
protected:
    void SetUp() override
    {
        // Settings with one group, code gw named work.
        Write("kavel.ini", "[app]\r\nrun=1\r\nverion=21\r\n[tree]\r\ncode1=gw\r\nname1=work\r\nurl1=\r\nmemo1=\r\n");
        // One person, p1 in group gw, as a quoted comma-separated record.
        Write("kavel.dat", "\"p1\",\"Taro\",\"gw\",\"1\",\"A\",\"taro@example.jp\",\"\",\"35\",\"Tokyo\",\"03\",\"\",\"\",");
        std::filesystem::create_directory(Path("data"));
        // A memo for p1 with a lone CR before the CRLF and a trailing NUL; the length 8 keeps the
        // NUL. Memo("p1") is later expected to be "memo\r\n".
        Write("data/p1.dat", std::string("memo\r\r\n\0", 8));
        doc.LoadGroups();
        ASSERT_EQ(doc.LoadUsers().status, LoadStatus::Loaded);
        // The observer is added after loading, so loading announces nothing to it.
        doc.AddObserver(announcements);
    }

    // Taro again, two Hanakos, a new group, the old group and a name CP932
    // cannot hold.
    static interchange::ContactSource Source()
    {
        interchange::ContactSource source;
        source.contacts = {
            {.name = "Taro", .mail = "taro@example.jp"},
            {.name = "Hanako", .mail = "h@example.jp", .memoPage = "note", .group = "friends", .code = "p1"},
            {.name = "Hanako", .mail = "h@example.jp", .group = "friends"},
            {.name = "𠮷田", .group = "club"},
            {.name = "Jiro", .group = "work", .extras = {{"Company", "ACME"}}},
        };
        return source;
    }

    // Names of the people in plan order.
    static std::vector<std::string> Names(const std::vector<const ImportedPerson*>& people)
    {
        std::vector<std::string> names;
        for (const ImportedPerson* person : people)
            names.emplace_back(person->record.name());
        return names;
    }

    CKavelDoc doc;
    Announcements announcements;
};

TEST_F(Import, ThePlanFollowsTheChoices)
{
    std::optional<ImportPlan> plan = ImportPlan::Make(Source(), doc);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->ContactCount(), 5u);
    // Contact 0 repeats Taro of the book, and contact 2 repeats contact 1 by name and mail.
    ASSERT_EQ(plan->Duplicates().size(), 2u);
    EXPECT_EQ(plan->Duplicates()[0].contact, 0u);
    EXPECT_EQ(plan->Duplicates()[1].contact, 2u);
    // Only the name of 𠮷田 cannot be held; the field is given by its Japanese title.
    ASSERT_EQ(plan->UnheldTexts().size(), 1u);
    EXPECT_EQ(plan->UnheldTexts()[0].person, "𠮷田");
    EXPECT_EQ(plan->UnheldTexts()[0].field, "名前");

    struct Case {
        bool skipDuplicates;
        UnheldChoice choice;
        std::vector<std::string> people;
        std::vector<std::string> groups;
    };
    // Skipping drops contacts 0 and 2. Replace keeps 𠮷田 with 〓, while SkipPerson drops that person
    // and with it the group club, so a group is new only while someone to add uses it. work
    // already exists and never counts.
    const Case cases[] = {
        {true, UnheldChoice::Replace, {"Hanako", Sjis("〓田"), "Jiro"}, {"friends", "club"}},
        {true, UnheldChoice::SkipPerson, {"Hanako", "Jiro"}, {"friends"}},
        {false, UnheldChoice::SkipPerson, {"Taro", "Hanako", "Hanako", "Jiro"}, {"friends"}},
        {false, UnheldChoice::Replace, {"Taro", "Hanako", "Hanako", Sjis("〓田"), "Jiro"}, {"friends", "club"}},
    };
    // The one plan is reused, so each case's setters overwrite the previous choices.
    for (const Case& c : cases) {
        plan->SetSkipDuplicates(c.skipDuplicates);
        plan->SetUnheldChoice(c.choice);
        EXPECT_EQ(Names(plan->PeopleToAdd()), c.people);
        EXPECT_EQ(plan->NewGroups(), c.groups);
    }
}

TEST_F(Import, ThePlanCountsTheCardsAndTheDamagedOnes)
{
    struct Case {
        std::string file;
        std::string summary;
    };
    // A whole card gives "1 card"; a card that begins again before its END counts as two cards,
    // one of them damaged; a CSV source gives an empty summary.
    const Case cases[] = {
        {"BEGIN:VCARD\r\nFN:A\r\nEND:VCARD\r\n", "カード：1 枚"},
        {"BEGIN:VCARD\r\nFN:A\r\nBEGIN:VCARD\r\nFN:B\r\nEND:VCARD\r\n",
         "カード：2 枚（うち 1 枚は壊れていたため、読めた項目だけを取り込みます）"},
        {"Display Name,Primary Email\r\nA,a@example.jp\r\n", ""},
    };
    for (const Case& c : cases) {
        const std::optional<ImportPlan> plan = ImportPlan::Make(interchange::ReadContacts(c.file, {}), doc);
        ASSERT_TRUE(plan);
        EXPECT_EQ(plan->CardSummary(), c.summary) << c.file;
    }
}

TEST_F(Import, BytesThatAreNoUtf8InAVersionFourCardAreShownAsUnheld)
{
    // The byte 0xFF is not UTF-8. The plan still names UTF-8, shows U+FFFD in the unheld text and
    // puts 〓 in the person to add.
    const std::optional<ImportPlan> plan = ImportPlan::Make(
        interchange::ReadContacts("BEGIN:VCARD\r\nVERSION:4.0\r\nFN:山田\xFF太郎\r\nEND:VCARD\r\n", {}), doc);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->EncodingName(), "UTF-8");
    ASSERT_EQ(plan->UnheldTexts().size(), 1u);
    EXPECT_EQ(plan->UnheldTexts()[0].field, "名前");
    EXPECT_EQ(plan->UnheldTexts()[0].text, "山田\uFFFD太郎");
    EXPECT_EQ(Names(plan->PeopleToAdd()), std::vector<std::string>{Sjis("山田〓太郎")});
}

TEST_F(Import, AddsThePeopleWithNewCodesAndTheirGroupsAndMemosInOneGo)
{
    const std::optional<ImportPlan> plan = ImportPlan::Make(Source(), doc);
    ASSERT_EQ(RunImport(doc, *plan), ImportOutcome::Imported);

    // Each new group is announced on its own, then all the people in one announcement.
    EXPECT_EQ(announcements.kinds, (std::vector<DocumentChange>{DocumentChange::GroupAdded,
                                                                 DocumentChange::GroupAdded,
                                                                 DocumentChange::PeopleAdded}));
    // Three people and both groups match skipping duplicates with Replace: Hanako, 〓田 and Jiro.
    ASSERT_EQ(announcements.added.size(), 3u);
    ASSERT_EQ(doc.Groups().size(), 3u);
    EXPECT_EQ(doc.Groups()[1].name, "friends");
    EXPECT_EQ(doc.Groups()[2].name, "club");
    // On disk too: the next start finds the same book.
    CKavelDoc reloaded;
    reloaded.LoadGroups();
    ASSERT_EQ(reloaded.LoadUsers().status, LoadStatus::Loaded);
    EXPECT_EQ(reloaded.Groups(), doc.Groups());
    ASSERT_EQ(reloaded.People().size(), 4u);

    // Starts with the codes already in use; every insert must succeed, so each new code is unique.
    // Hanako's own code p1 is not taken.
    std::set<std::string> codes = {"p1", "gw", doc.Groups()[1].code, doc.Groups()[2].code};
    // In import order Hanako goes to friends, 〓田 to club and Jiro to gw, the existing group named
    // work.
    const std::string expectedGroups[] = {doc.Groups()[1].code, doc.Groups()[2].code, "gw"};
    // Index 0 is Taro from before; the imported people follow him.
    for (std::size_t i = 0; i < 3; ++i) {
        const UserRecord& person = *reloaded.Person(reloaded.People()[i + 1]);
        EXPECT_TRUE(codes.insert(std::string(person.code())).second) << person.code();
        EXPECT_EQ(person.groupCode(), expectedGroups[i]);
    }
    const UserRecord& hanako = *reloaded.Person(reloaded.People()[1]);
    EXPECT_EQ(reloaded.Memo(hanako.code()), "note");
    // Jiro's extra field lands on his memo page as "Company: ACME".
    EXPECT_EQ(reloaded.Memo(reloaded.Person(reloaded.People()[3])->code()), "Company: ACME");
    EXPECT_EQ(reloaded.Memo("p1"), "memo\r\n");
    // The memo file ends with a NUL after the text, like p1's.
    EXPECT_EQ(Read("data/" + std::string(hanako.code()) + ".dat"), std::string("note\0", 5));
}

TEST_F(Import, ACancelOrAFailedSaveChangesNothing)
{
    // Every file below the folder with its content, to compare after each failure.
    const std::map<std::string, std::string> before = test::FilesBelow(folder.path());
    const std::optional<ImportPlan> plan = ImportPlan::Make(Source(), doc);
    // Stopped after the first memo file was written.
    EXPECT_EQ(RunImport(doc, *plan, [](std::size_t done, std::size_t) { return done < 1; }),
              ImportOutcome::Cancelled);
    EXPECT_EQ(test::FilesBelow(folder.path()), before);
    {
        // kavel.ini with the groups fits; kavel.dat with the people does not.
        const test::ScopedFileSizeLimit fullDisk(190);
        // The limit holds only inside this scope, so the save that follows is not limited.
        EXPECT_THROW(RunImport(doc, *plan), FileError);
    }
    EXPECT_EQ(test::FilesBelow(folder.path()), before);
    // Neither run announced anything, and the document in memory still has its one person and one
    // group.
    EXPECT_TRUE(announcements.kinds.empty());
    EXPECT_EQ(doc.People().size(), 1u);
    EXPECT_EQ(doc.Groups().size(), 1u);
    // The save that works afterwards writes the one person there is.
    doc.SaveUsers();
    EXPECT_EQ(test::FilesBelow(folder.path()), before);
}

}  // namespace
}  // namespace kavel
