/*
 * Tests CKavelDoc against a temporary program folder. It covers loading, parsing and saving
 * kavel.dat, making codes and ids, texts of numbered fields, and keeping the groups of [tree] in
 * memory while writing changes back to kavel.ini. WholeBook adds one loaded person, a memo file
 * under data and a shortcut file under data/user. It also attaches an Announcements observer that
 * records each before and after notice, together with what the document reports at that moment.
 * Those tests check that one change writes every affected file together and sends one pair of
 * notices per part. On a failed write, every file, person and notice must stay as it was.
 */
#include "document/kavel_doc.h"

#include "document/user_file.h"
#include "document_fixture.h"
#include "platform/file_error.h"

#include "support/file_replacements.h"
#include "support/file_size_limit.h"

#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <sys/stat.h>

namespace kavel {
namespace {

using test::Sjis;

class KavelDoc : public test::ProgramFolderTest {
protected:
    // Copies a named fixture's data and settings into the temporary folder; a test loads them
    // afterwards.
    void UseFixture(std::string_view name)
    {
        Write("kavel.dat", test::ReadFixture(std::string(name) + "/kavel.dat"));
        Write("kavel.ini", test::ReadFixture(std::string(name) + "/kavel.ini"));
    }

    CKavelDoc doc;
};

// The person at position `index` in file order.
const UserRecord& At(const CKavelDoc& doc, std::size_t index)
{
    // People lists ids in file order and Person resolves one, so index must be below the number of
    // people.
    return *doc.Person(doc.People()[index]);
}

// Three complete groups with keys in code, name, url, memo order; later tests compare written
// files against this layout.
constexpr const char* kThreeGroups =
    "[tree]\r\n"
    "code1=c1\r\nname1=family\r\nurl1=http://f.jp/\r\nmemo1=m1\r\n"
    "code2=c2\r\nname2=work\r\nurl2=http://w.jp/\r\nmemo2=m2\r\n"
    "code3=c3\r\nname3=club\r\nurl3=http://c.jp/\r\nmemo3=m3\r\n";

TEST_F(KavelDoc, Version21FileRoundTripsByteForByte)
{
    UseFixture("v21");
    ASSERT_EQ(doc.LoadUsers().status, LoadStatus::Loaded);
    EXPECT_EQ(doc.FormatVersion(), 21);
    ASSERT_EQ(doc.People().size(), 3u);
    const UserRecord& taro = At(doc, 0);
    EXPECT_EQ(taro.code(), "07eb0f070a3939");
    EXPECT_EQ(taro.name(), Sjis("山田 太郎"));
    EXPECT_EQ(taro.groupCode(), "07eb0f07051111");
    EXPECT_EQ(taro.sex(), 1);
    EXPECT_EQ(taro.address(), Sjis("東京都新宿区西新宿２－８－１"));
    EXPECT_EQ(taro.memo1(), Sjis("ソフト開発"));
    EXPECT_EQ(At(doc, 1).memo2(), Sjis("①～"));
    EXPECT_EQ(At(doc, 2).bloodType(), Sjis("不明"));

    // Saving unchanged people must reproduce the file byte for byte.
    const std::string before = Read("kavel.dat");
    doc.SaveUsers();
    EXPECT_EQ(Read("kavel.dat"), before);
}

TEST_F(KavelDoc, PeopleReadFromTheFileKeepTheirTextsThroughChangesAndReloads)
{
    // The second person is longer than the buffers the texts are read into.
    const std::string huge(5u << 20, 'x');
    const std::string first = R"("c1",")" + Sjis("山田") + R"(","g1","1","A","","","","","","","",)";
    const std::string second = R"("c2","n2","g1","2","","","","",")" + huge + R"(","","","",)";
    const std::string third = R"("c3","n3","g2","0","","","","","","","","",)";
    Write("kavel.ini", "[app]\r\nverion=21\r\n");
    Write("kavel.dat", first + "\r\n" + second + "\r\n" + third);
    ASSERT_EQ(doc.LoadUsers().status, LoadStatus::Loaded);

    // A copy taken now must keep its own texts after the document deletes and reloads its people.
    const UserRecord copyOfSecond = At(doc, 1);
    const std::vector<PersonId> firstAndThird{doc.People()[0], doc.People()[2]};
    doc.MoveUsersToGroup(firstAndThird, "g9");
    // With the middle person deleted, the third moves to index 1 and is renamed there.
    doc.DeleteUser(doc.People()[1]);
    UserRecord changed = At(doc, 1);
    changed.setText(UserText::Name, Sjis("鈴木"));
    doc.UpdateUser(doc.People()[1], changed);
    doc.SaveUsers();
    const std::string saved = R"("c1",")" + Sjis("山田") + R"(","g9","1","A","","","","","","","",)" + "\r\n"
                            + R"("c3",")" + Sjis("鈴木") + R"(","g9","0","","","","","","","","",)";
    EXPECT_EQ(Read("kavel.dat"), saved);

    // Reloading replaces all people with the single line written here.
    Write("kavel.dat", third);
    ASSERT_EQ(doc.LoadUsers().status, LoadStatus::Loaded);
    ASSERT_EQ(doc.People().size(), 1u);
    EXPECT_EQ(At(doc, 0).name(), "n3");
    EXPECT_EQ(copyOfSecond.address(), huge);
    EXPECT_EQ(copyOfSecond.name(), "n2");
    doc.AddUser(copyOfSecond);
    doc.SaveUsers();
    // The re-added copy, huge address included, is saved after the reloaded person.
    EXPECT_EQ(Read("kavel.dat"), third + "\r\n" + second);
}

TEST_F(KavelDoc, CutsLinesIntoTheColumnsOfAPerson)
{
    // With verion=21 lines are read in the current layout, code first.
    Write("kavel.ini", "[app]\r\nverion=21\r\n");
    // The first line has fourteen columns. The second has a non-numeric sex and stops after the
    // blood type. The third has a quote and comma inside its name. The fourth lacks its closing
    // quote and comma.
    Write("kavel.dat",
          "\"a\",\"n\",\"g\",\"2\",\"O\",\"m\",\"u\",\"9\",\"ad\",\"ph\",\"x\",\"y\",\"extra\",\"more\",\r\n"
          "\"b\",\"n\",\"g\",\"x\",\"O\",\r\n"
          "\"c\",\"say \",hi\",\"g\",\"1\",\r\n"
          "\"d\",\"only name\"");
    ASSERT_EQ(doc.LoadUsers().status, LoadStatus::Loaded);
    ASSERT_EQ(doc.People().size(), 4u);
    EXPECT_EQ(At(doc, 0).reading(), "extra");
    EXPECT_EQ(At(doc, 0).memo2(), "y");
    EXPECT_EQ(At(doc, 1).sex(), 0);
    EXPECT_EQ(At(doc, 1).mail(), "");
    // A quote followed by a comma ends the name at say, and the later columns come out shifted:
    // the group reads ,hi, the sex 0 and the blood type 1.
    EXPECT_EQ(At(doc, 2).name(), "say ");
    EXPECT_EQ(At(doc, 2).groupCode(), ",hi");
    EXPECT_EQ(At(doc, 2).sex(), 0);
    EXPECT_EQ(At(doc, 2).bloodType(), "1");
    // Without the closing quote and comma the field runs on, quotes and all.
    EXPECT_EQ(At(doc, 3).name(), "");
    EXPECT_EQ(At(doc, 3).groupCode(), "\"only name\"");

    doc.SaveUsers();
    const std::string saved = Read("kavel.dat");
    // The thirteenth column is the reading and stays; what follows it goes.
    EXPECT_EQ(saved.substr(0, saved.find("\r\n")),
              "\"a\",\"n\",\"g\",\"2\",\"O\",\"m\",\"u\",\"9\",\"ad\",\"ph\",\"x\",\"y\",\"extra\",");
}

TEST_F(KavelDoc, OldFormatPeopleGetNewDistinctCodes)
{
    // Settings without a version, or with verion=1, read the older layout without a code column.
    // Each person gets a new lowercase hex code of 12 to 14 digits, distinct even for identical
    // lines.
    for (const char* version : {"", "[app]\r\nverion=1\r\n"}) {
        SCOPED_TRACE(version);
        Write("kavel.ini", version);
        Write("kavel.dat", "\"same\",\"g1\",\"1\",\r\n\"same\",\"g1\",\"1\",\r\n\"other\",\"\",\"2\",\"B\",");
        CKavelDoc old;
        ASSERT_EQ(old.LoadUsers().status, LoadStatus::Loaded);
        ASSERT_EQ(old.People().size(), 3u);
        std::set<std::string> codes;
        for (const PersonId id : old.People()) {
            const std::string code(old.Person(id)->code());
            EXPECT_TRUE(std::regex_match(code, std::regex("[0-9a-f]{12,14}")));
            codes.insert(code);
        }
        EXPECT_EQ(codes.size(), 3u);
        EXPECT_EQ(At(old, 0).name(), "same");
        EXPECT_EQ(At(old, 0).groupCode(), "g1");
        EXPECT_EQ(At(old, 2).bloodType(), "B");

        // A line from the editor always starts with its code.
        EXPECT_EQ(old.Person(*old.AddUserFromLine("newcode,name,g1,1", true))->code(), "newcode");

        old.SaveUsers();
        // Saving writes the current layout with the new code first, and the settings then report
        // format 21.
        EXPECT_TRUE(Read("kavel.dat").starts_with("\"" + std::string(At(old, 0).code()) + "\",\"same\",\"g1\",\"1\","));
        EXPECT_EQ(ReadFormatVersion(), 21);
    }
}

TEST_F(KavelDoc, AddUserFromLineTakesPlainLinesAndIgnoresEmptyOnes)
{
    // An empty line adds nobody; a plain line is split on commas without quotes.
    EXPECT_EQ(doc.AddUserFromLine("", true), std::nullopt);
    const UserRecord* user = doc.Person(*doc.AddUserFromLine("k,name,g,2,AB,m@x.jp,http://u.jp/,30,addr,tel,m1,m2", true));
    ASSERT_EQ(doc.People().size(), 1u);
    EXPECT_EQ(user->phone(), "tel");
    EXPECT_EQ(user->memo2(), "m2");
    EXPECT_EQ(user->sex(), 2);
}

TEST_F(KavelDoc, FieldTextsByNumber)
{
    Write("kavel.ini", kThreeGroups);
    doc.LoadGroups();
    // The record takes its texts without the sex, which is the second argument. Field numbers do
    // not follow storage order: 2 is the group name found from c2, 3 the url, 4 the mail, 5 the
    // sex as text and 12 the reading.
    UserRecord person({"k", "name", "c2", "AB", "m@x.jp", "http://u.jp/", "30", "addr", "tel", "m1", "m2", "sp"}, 1);
    const PersonId id = doc.AddUser(person);
    const std::string expected[] = {"name", "work", "http://u.jp/", "m@x.jp", Sjis("♂"), "AB",
                                    "30",   "addr", "tel",          "m1",     "m2",      "sp"};
    for (int field = 1; field <= 12; ++field)
        EXPECT_EQ(doc.GetUserFieldText(id, field), expected[field - 1]) << "field " << field;
    // Field numbers beyond 12 and unknown ids give empty text.
    EXPECT_EQ(doc.GetUserFieldText(id, 13), "");
    EXPECT_EQ(doc.GetUserFieldText(PersonId{99}, 1), "");

    // Any sex other than 1 or 2 shows the unknown text, and an empty group code gives an empty
    // group name.
    for (const int sex : {0, 3, -1}) {
        person.setSex(sex);
        doc.UpdateUser(id, person);
        EXPECT_EQ(doc.GetUserFieldText(id, 5), Sjis("不明")) << sex;
    }
    person.setSex(2);
    person.setText(UserText::GroupCode, "");
    doc.UpdateUser(id, person);
    EXPECT_EQ(doc.GetUserFieldText(id, 5), Sjis("♀"));
    EXPECT_EQ(doc.GetUserFieldText(id, 2), "");
}

TEST_F(KavelDoc, DefaultTitles)
{
    // Default titles exist for fields 1 to 12 only; 0 and 13 give empty text.
    EXPECT_EQ(CKavelDoc::GetDefaultTitle(1), Sjis("名前"));
    EXPECT_EQ(CKavelDoc::GetDefaultTitle(4), Sjis("メールアドレス"));
    EXPECT_EQ(CKavelDoc::GetDefaultTitle(11), Sjis("メモ２"));
    EXPECT_EQ(CKavelDoc::GetDefaultTitle(12), Sjis("ふりがな"));
    EXPECT_EQ(CKavelDoc::GetDefaultTitle(0), "");
    EXPECT_EQ(CKavelDoc::GetDefaultTitle(13), "");
}

TEST_F(KavelDoc, DeletionRemovesExactlyThePersonNamedEvenAmongTwins)
{
    // Two identical people among a thousand fillers: deletion must go by id and remove only the
    // second twin.
    const PersonId first = *doc.AddUserFromLine("a,twin,g", true);
    const PersonId second = *doc.AddUserFromLine("a,twin,g", true);
    for (int i = 0; i < 1000; ++i)
        doc.AddUserFromLine("x,filler", true);

    doc.DeleteUser(second);
    ASSERT_EQ(doc.People().size(), 1001u);
    EXPECT_EQ(doc.People()[0], first);
    EXPECT_EQ(At(doc, 0).name(), "twin");
    EXPECT_EQ(At(doc, 1).name(), "filler");
    // A deleted person's id finds nobody, and no newcomer takes it.
    EXPECT_EQ(doc.Person(second), nullptr);
    // Ids are not reused, and deleting an id that is already gone changes nothing.
    EXPECT_NE(doc.AddUser(UserRecord()), second);
    doc.DeleteUser(second);
    EXPECT_EQ(doc.People().size(), 1002u);
}

TEST_F(KavelDoc, GroupLookupsAnswerFromTheTreeSectionAsLoaded)
{
    // A fourth group reuses the name work, so lookups by name show which entry is chosen.
    Write("kavel.ini", std::string(kThreeGroups) + "code4=c4\r\nname4=work\r\n");
    doc.LoadGroups();
    // After the load the file is not read again.
    std::filesystem::remove(Path("kavel.ini"));
    EXPECT_EQ(doc.LookUpGroupName("c2"), "work");
    // A lookup by code remembers the code and name it found; a miss leaves the last code empty.
    // Lookups by name set the last name the same way.
    EXPECT_EQ(doc.LastGroupCode(), "c2");
    EXPECT_EQ(doc.LastGroupName(), "work");
    EXPECT_EQ(doc.LookUpGroupUrl("c3"), "http://c.jp/");
    EXPECT_EQ(doc.LookUpGroupMemo("c1"), "m1");
    EXPECT_EQ(doc.LookUpGroupName("nope"), "");
    EXPECT_EQ(doc.LastGroupCode(), "");

    // Two groups of one name: the first one's code.
    EXPECT_EQ(doc.LookUpGroupCode("work"), "c2");
    EXPECT_EQ(doc.LastGroupName(), "work");
    EXPECT_EQ(doc.LookUpGroupCode("nobody"), "");
    EXPECT_EQ(doc.LastGroupName(), "");

    // Group numbers are positions in [tree] counted from 1; an unknown or empty code has none.
    EXPECT_EQ(doc.FindGroupNumber("c3"), 3);
    EXPECT_EQ(doc.FindGroupNumber("c9"), std::nullopt);
    EXPECT_EQ(doc.FindGroupNumber(""), std::nullopt);
}

TEST_F(KavelDoc, DeletingAGroupMovesTheLaterOnesDown)
{
    // Only the [tree] section is rewritten; the sections before and after it stay in place.
    Write("kavel.ini", std::string("[app]\r\nrun=1\r\n") + kThreeGroups + "[list]\r\nclick=0\r\n");
    doc.LoadGroups();
    const std::string second = "c2";
    const std::string third = "c3";

    // Later groups move down one number, and the freed last number keeps its four keys with empty
    // values.
    doc.DeleteGroup(second);
    EXPECT_EQ(Read("kavel.ini"),
              "[app]\r\nrun=1\r\n[tree]\r\n"
              "code1=c1\r\nname1=family\r\nurl1=http://f.jp/\r\nmemo1=m1\r\n"
              "code2=c3\r\nname2=club\r\nurl2=http://c.jp/\r\nmemo2=m3\r\n"
              "code3=\r\nname3=\r\nurl3=\r\nmemo3=\r\n"
              "[list]\r\nclick=0\r\n");
    ASSERT_EQ(doc.Groups().size(), 2u);
    EXPECT_EQ(doc.Groups()[1], (GroupRecord{"club", "c3", "m3", "http://c.jp/"}));

    doc.DeleteGroup(third);
    EXPECT_EQ(Read("kavel.ini"),
              "[app]\r\nrun=1\r\n[tree]\r\n"
              "code1=c1\r\nname1=family\r\nurl1=http://f.jp/\r\nmemo1=m1\r\n"
              "code2=\r\nname2=\r\nurl2=\r\nmemo2=\r\n"
              "code3=\r\nname3=\r\nurl3=\r\nmemo3=\r\n"
              "[list]\r\nclick=0\r\n");
}

TEST_F(KavelDoc, DeletingAGroupListedTwiceRemovesTheFirstEntry)
{
    // c1 is listed twice; deletion removes the first entry, so b, with the same code, becomes
    // number 1.
    Write("kavel.ini", "[tree]\r\ncode1=c1\r\nname1=a\r\ncode2=c1\r\nname2=b\r\ncode3=c3\r\nname3=c\r\n");
    doc.LoadGroups();
    doc.DeleteGroup("c1");
    // Keys the file lacked are added after the section's last entry.
    EXPECT_EQ(Read("kavel.ini"),
              "[tree]\r\ncode1=c1\r\nname1=b\r\ncode2=c3\r\nname2=c\r\ncode3=\r\nname3=\r\n"
              "url1=\r\nmemo1=\r\nurl2=\r\nmemo2=\r\nurl3=\r\nmemo3=\r\n");
}

TEST_F(KavelDoc, DeletingAGroupTheFileNoLongerListsLeavesTheFile)
{
    // The document loaded c9, but the file is then rewritten without it; deletion leaves that file
    // as it is, while the group leaves the document's list.
    Write("kavel.ini", "[tree]\r\ncode1=c9\r\nname1=gone\r\n");
    doc.LoadGroups();
    Write("kavel.ini", kThreeGroups);
    doc.DeleteGroup("c9");
    EXPECT_EQ(Read("kavel.ini"), kThreeGroups);
    EXPECT_TRUE(doc.Groups().empty());
}

TEST_F(KavelDoc, AGroupDeletionThatCannotBeWrittenKeepsTheGroup)
{
    Write("kavel.ini", kThreeGroups);
    doc.LoadGroups();
    ::chmod(Path("kavel.ini").c_str(), 0444);
    EXPECT_THROW(doc.DeleteGroup("c2"), FileError);
    EXPECT_EQ(Read("kavel.ini"), kThreeGroups);
    EXPECT_EQ(doc.Groups().size(), 3u);
    EXPECT_EQ(doc.LookUpGroupName("c2"), "work");
}

TEST_F(KavelDoc, NewCodesAvoidPeopleAndGroups)
{
    // Odd rounds add groups and even rounds take a fresh identifier for a person; all 200 codes
    // must differ, so new codes avoid both kinds.
    std::set<std::string> codes;
    for (int i = 0; i < 200; ++i) {
        if (i % 2) {
            EXPECT_TRUE(codes.insert(doc.AddGroup(GroupRecord{"g", "", "", ""})).second);
            continue;
        }
        const std::string code = doc.MakeIdentifier();
        EXPECT_TRUE(codes.insert(code).second);
        doc.AddUserFromLine(code + ",n", true);
    }
}

TEST_F(KavelDoc, DeleteAllUsersFreesPeopleAndGroups)
{
    doc.AddUserFromLine("a,b", true);
    doc.AddGroup(GroupRecord{"c", "", "", ""});
    // Clearing the people clears the groups as well.
    doc.DeleteAllUsers();
    EXPECT_TRUE(doc.People().empty());
    EXPECT_TRUE(doc.Groups().empty());
}

// Records what the document announces, with the memo each notice sees.
class Announcements : public DocumentObserver {
public:
    explicit Announcements(const CKavelDoc& doc) : m_doc(doc) {}
    void DocumentAboutToChange(const ChangeNotice& notice) override { heard.push_back(Describe("before ", notice)); }
    void DocumentChanged(const ChangeNotice& notice) override { heard.push_back(Describe("after ", notice)); }
    std::vector<std::string> heard;

private:
    // Names the notice by its kind's number. For memo and shortcut changes it adds what the
    // document reports for the first person at that moment, so before and after notices show the
    // old and new values.
    std::string Describe(const char* when, const ChangeNotice& notice) const
    {
        std::string text = when + std::to_string(static_cast<int>(notice.kind));
        if (notice.kind == DocumentChange::MemoChanged)
            text += " memo=" + m_doc.Memo(m_doc.Person(notice.people.front())->code());
        if (notice.kind == DocumentChange::ShortcutsChanged)
            text += " shortcuts=" + std::to_string(m_doc.Shortcuts(m_doc.Person(notice.people.front())->code()).size());
        return text;
    }
    // Held by reference: the document is a base-class member built first, and the observer is
    // removed in TearDown.
    const CKavelDoc& m_doc;
};

class WholeBook : public KavelDoc {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(Path("data/user"));
        Write("kavel.ini", std::string("[app]\r\nrun=1\r\nverion=21\r\n") + kThreeGroups);
        Write("kavel.dat", "\"p1\",\"Taro\",\"c1\",\"1\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",");
        // The memo file holds old memo followed by a NUL byte, nine bytes in all; p1's shortcuts
        // end at an empty name.
        Write("data/p1.dat", std::string("old memo\0", 9));
        Write("data/user/userfile.dat", "[p1]\r\nname0=Plan\r\npath0=/plan\r\nname1=\r\n");
        doc.LoadGroups();
        ASSERT_EQ(doc.LoadUsers().status, LoadStatus::Loaded);
        // The observer is attached after loading, so setup leaves no notices.
        doc.AddObserver(announcements);
    }
    void TearDown() override { doc.RemoveObserver(announcements); }

    static UserRecord Hanako() { return UserRecord({"p2", "Hanako", "c2"}, 2); }
    static PersonPages Pages()
    {
        // A memo with one CRLF line break and two shortcuts.
        return {"first\r\nsecond", std::vector<Shortcut>{{"Site", "http://h.jp/"}, {"Doc", "/doc"}}};
    }

    Announcements announcements{doc};
};

TEST_F(WholeBook, APersonComesWithItsMemoAndShortcutsInOneChange)
{
    const PersonId id = doc.AddUser(Hanako(), Pages());
    EXPECT_EQ(Read("kavel.dat").substr(Read("kavel.dat").find("\r\n")),
              "\r\n\"p2\",\"Hanako\",\"c2\",\"2\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",");
    // The stored memo turns CRLF into CR CR LF and ends with a NUL, so 13 text bytes become 15;
    // reading it back gives the memo as given.
    EXPECT_EQ(Read("data/p2.dat"), std::string("first\r\r\nsecond\0", 15));
    EXPECT_EQ(Read("data/user/userfile.dat"),
              "[p1]\r\nname0=Plan\r\npath0=/plan\r\nname1=\r\n"
              "[p2]\r\nname0=Site\r\npath0=http://h.jp/\r\nname1=Doc\r\npath1=/doc\r\nname2=\r\n");
    EXPECT_EQ(doc.Memo("p2"), "first\r\nsecond");
    EXPECT_EQ(doc.Shortcuts("p2"), *Pages().shortcuts);
    EXPECT_EQ(doc.Person(id)->name(), "Hanako");
    // Each part is heard before and after, the memo and shortcuts as they
    // were and as they became.
    const auto kind = [](DocumentChange change) { return std::to_string(static_cast<int>(change)); };
    EXPECT_EQ(announcements.heard,
              (std::vector<std::string>{"before " + kind(DocumentChange::PeopleAdded),
                                        "after " + kind(DocumentChange::PeopleAdded),
                                        "before " + kind(DocumentChange::MemoChanged) + " memo=",
                                        "after " + kind(DocumentChange::MemoChanged) + " memo=first\r\nsecond",
                                        "before " + kind(DocumentChange::ShortcutsChanged) + " shortcuts=0",
                                        "after " + kind(DocumentChange::ShortcutsChanged) + " shortcuts=2"}));
}

TEST_F(WholeBook, AnEditStoresOnlyThePagesItIsGiven)
{
    const PersonId taro = doc.People().front();
    UserRecord renamed = *doc.Person(taro);
    renamed.setText(UserText::Name, "Taro Yamada");
    // A memo of nullopt leaves the memo file alone. An empty shortcut vector still rewrites p1's
    // section, blanking name0 while path0 stays.
    doc.UpdateUser(taro, renamed, {.memo = std::nullopt, .shortcuts = std::vector<Shortcut>{}});
    EXPECT_NE(Read("kavel.dat").find("Taro Yamada"), std::string::npos);
    EXPECT_EQ(Read("data/p1.dat"), std::string("old memo\0", 9));
    EXPECT_EQ(Read("data/user/userfile.dat"), "[p1]\r\nname0=\r\npath0=/plan\r\nname1=\r\n");

    // An emptied memo empties its file; a person without one gets none.
    doc.UpdateUser(taro, renamed, {.memo = std::string()});
    EXPECT_EQ(Read("data/p1.dat"), "");
    doc.AddUser(Hanako(), {.memo = std::string()});
    EXPECT_FALSE(test::FileExists(Path("data/p2.dat")));
}

TEST_F(WholeBook, SeveralPeopleChangeInOneSavedChange)
{
    const PersonId taro = doc.People().front();
    const PersonId hanako = doc.AddUser(Hanako());
    // gone is deleted before the batch, so its change refers to nobody.
    const PersonId gone = doc.AddUser(UserRecord({"p3", "Gone"}, 0));
    doc.DeleteUser(gone);
    announcements.heard.clear();
    std::vector<std::pair<PersonId, UserRecord>> changes;
    // taro appears twice and the later reading wins; the change for the deleted id adds no line.
    for (const auto& [id, reading] : {std::pair{taro, "taro"}, std::pair{hanako, "hanako"},
                                      std::pair{taro, "again"}, std::pair{gone, "gone"}}) {
        UserRecord record = *(doc.Person(id) != nullptr ? doc.Person(id) : doc.Person(taro));
        record.setText(UserText::Reading, reading);
        changes.emplace_back(id, std::move(record));
    }
    // Counts the replacements of kavel.dat: the whole batch must be saved by a single one.
    test::FileReplacements replacements(folder.path(), "kavel.dat");
    doc.UpdateUsers(std::move(changes));
    EXPECT_EQ(replacements.Count(), 1);
    EXPECT_EQ(Read("kavel.dat"), "\"p1\",\"Taro\",\"c1\",\"1\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"taro\",\r\n"
                                 "\"p2\",\"Hanako\",\"c2\",\"2\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"hanako\",");
    const auto kind = std::to_string(static_cast<int>(DocumentChange::PeopleUpdated));
    // One before and one after notice cover every change in the batch.
    EXPECT_EQ(announcements.heard, (std::vector<std::string>{"before " + kind, "after " + kind}));
}

TEST_F(WholeBook, AChangeThatCannotBeSavedWholeChangesNothing)
{
    const std::map<std::string, std::string> before = test::FilesBelow(folder.path());
    const struct {
        const char* what;
        std::function<void()> breakIt;
        std::function<void()> mendIt;
    } cases[] = {
        {"read-only kavel.dat", [this] { ::chmod(Path("kavel.dat").c_str(), 0444); },
         [this] { ::chmod(Path("kavel.dat").c_str(), 0644); }},
        {"read-only shortcut file", [this] { ::chmod(Path("data/user/userfile.dat").c_str(), 0444); },
         [this] { ::chmod(Path("data/user/userfile.dat").c_str(), 0644); }},
        {"a folder where the memo goes", [this] { std::filesystem::create_directory(Path("data/p2.dat")); },
         [this] { std::filesystem::remove(Path("data/p2.dat")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.breakIt();
        EXPECT_THROW(doc.AddUser(Hanako(), Pages()), FileError);
        c.mendIt();
        // After mending, every file, the people, the memo and the notices must match the state
        // before the attempt.
        EXPECT_EQ(test::FilesBelow(folder.path()), before);
        EXPECT_EQ(doc.People().size(), 1u);
        EXPECT_EQ(doc.Memo("p2"), "");
        EXPECT_TRUE(announcements.heard.empty());
    }
    {
        // A 16-byte file size limit makes larger writes fail: the 100-byte memo, and kavel.dat
        // rewritten when taro moves to c3.
        const test::ScopedFileSizeLimit fullDisk(16);
        EXPECT_THROW(doc.AddUser(Hanako(), {.memo = std::string(100, 'm')}), FileError);
        const PersonId taro = doc.People().front();
        EXPECT_THROW(doc.MoveUsersToGroup({&taro, 1}, "c3"), FileError);
    }
    EXPECT_EQ(test::FilesBelow(folder.path()), before);
    EXPECT_EQ(doc.People().size(), 1u);
    EXPECT_TRUE(announcements.heard.empty());
}

TEST_F(WholeBook, GroupsAreWrittenByTheDocumentAndAnsweredFromMemory)
{
    const std::string code = doc.AddGroup(GroupRecord{"friends", "", "m4", "http://f4.jp/"});
    // The new group takes the next number, 4, written in name, url, memo, code order.
    EXPECT_NE(Read("kavel.ini").find("name4=friends\r\nurl4=http://f4.jp/\r\nmemo4=m4\r\ncode4=" + code + "\r\n"),
              std::string::npos);
    // An update keeps the code c2 and reports success while the file lists it.
    EXPECT_TRUE(doc.UpdateGroup("c2", GroupRecord{"office", "", "", ""}));
    EXPECT_NE(Read("kavel.ini").find("code2=c2\r\nname2=office\r\nurl2=\r\nmemo2=\r\n"), std::string::npos);
    doc.DeleteGroup("c1");
    // With c1 deleted, c2 moves to number 1.
    EXPECT_NE(Read("kavel.ini").find("code1=c2\r\nname1=office\r\n"), std::string::npos);

    // What was written is what the document answers, without the file.
    const std::string written = Read("kavel.ini");
    // Once the file is gone, answers come from memory, and the new group is number 3 after the
    // deletion.
    std::filesystem::remove(Path("kavel.ini"));
    EXPECT_EQ(doc.LookUpGroupName(code), "friends");
    EXPECT_EQ(doc.LookUpGroupMemo(code), "m4");
    EXPECT_EQ(doc.FindGroupNumber(code), 3);
    EXPECT_EQ(doc.LookUpGroupName("c1"), "");
    Write("kavel.ini", written);

    // A group that [tree] no longer lists is not written anywhere else.
    Write("kavel.ini", "[tree]\r\n");
    // With an empty [tree] the update finds no entry, returns false and leaves the file unchanged.
    EXPECT_FALSE(doc.UpdateGroup("c2", GroupRecord{"elsewhere", "", "", ""}));
    EXPECT_EQ(Read("kavel.ini"), "[tree]\r\n");
}

}  // namespace
}  // namespace kavel
