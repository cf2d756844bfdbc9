/*
 * Drives the people book kavel.dat and its settings file kavel.ini through the entry points the
 * document uses. ReadUserFile hands each kept line to a callback and reports a status, reason and
 * path. SaveBook writes people through one BookChange and stores the format version in kavel.ini.
 * RecoverInterruptedSave settles what a killed save left behind, and RunFirstRunSetup fills in
 * default settings. Every test works in the fixture's program folder and compares bytes on disk
 * exactly. The failure tests also check that the old book, its inode and the version survive, and
 * that no temporary file stays.
 */
#include "document/user_file.h"

#include "document/book_change.h"
#include "document/kavel_doc.h"

#include "document_fixture.h"
#include "platform/file_error.h"
#include "support/file_replacements.h"
#include "support/file_size_limit.h"
#include "storage/identifier.h"

#include <filesystem>
#include <functional>
#include <span>
#include <sys/resource.h>
#include <unistd.h>
#include <sys/stat.h>

namespace kavel {
namespace {

using test::Sjis;

class UserFile : public test::ProgramFolderTest {
protected:
    // Collects every line ReadUserFile passes on, and also checks that the load did not fail.
    std::vector<std::string> ReadLines()
    {
        std::vector<std::string> lines;
        EXPECT_NE(ReadUserFile([&](std::string_view line) { lines.emplace_back(line); }).status,
                  LoadStatus::Failed);
        return lines;
    }
};

// People in file order, handed to WriteUserFile as the document does.
class PeopleToSave {
public:
    void Add(UserRecord person) { m_records.push_back(std::move(person)); }
    // The view holds only a count and a lambda that captures this, so the PeopleToSave must
    // outlive every use of the view.
    operator PeopleInFileOrder() const
    {
        return {m_records.size(), [this](std::size_t place) -> const UserRecord& { return m_records[place]; }};
    }

private:
    std::vector<UserRecord> m_records;
};

// Saves kavel.dat as the document does: one change with the version.
void SaveBook(const PeopleInFileOrder& people)
{
    // WritePeople and then Commit: the test at the end of this file shows kavel.ini gaining
    // verion=21 alongside the new kavel.dat.
    BookChange change;
    change.WritePeople(people);
    change.Commit();
}

PeopleToSave People(std::initializer_list<UserRecord> records)
{
    PeopleToSave users;
    for (const auto& record : records)
        users.Add(record);
    return users;
}

// Each person is written as quoted columns each followed by a comma, with the record's number as
// the fourth column. The twelfth text goes out only when it is not empty: c1's line has 12 columns
// and c3's has 13. Lines are joined by CR LF, with none after the last line.
TEST_F(UserFile, WritesTwelveQuotedColumnsPerLineAndAReadingOnlyWhenThereIsOne)
{
    const PeopleToSave users = People({
        UserRecord({"c1", Sjis("山田"), "g1", "A", "m@x.jp", "http://x.jp/", "35", Sjis("東京"), "03", Sjis("ソ"), "m2", ""},
                   1),
        UserRecord(),
        UserRecord({"c3", Sjis("鈴木"), "", "", "", "", "", "", "", "", "", Sjis("すずき")}, 0),
    });
    SaveBook(users);
    EXPECT_EQ(Read("kavel.dat"),
              "\"c1\",\"" + Sjis("山田") + "\",\"g1\",\"1\",\"A\",\"m@x.jp\",\"http://x.jp/\",\"35\",\"" +
                  Sjis("東京") + "\",\"03\",\"" + Sjis("ソ") + "\",\"m2\",\r\n" +
                  "\"\",\"\",\"\",\"0\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\r\n" +
                  "\"c3\",\"" + Sjis("鈴木") + "\",\"\",\"0\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"" + Sjis("すずき") + "\",");
    EXPECT_EQ(Read("kavel.ini"), "[app]\r\nverion=21\r\n");
}

TEST_F(UserFile, NoPeopleWriteAnEmptyFile)
{
    // The old content must go entirely: an empty people list truncates the book to zero bytes.
    Write("kavel.dat", "\"old\",");
    SaveBook({});
    EXPECT_EQ(Read("kavel.dat"), "");
}

TEST_F(UserFile, APersonLongerThanThreeThousandBytesIsWrittenWhole)
{
    // A 5000-byte address checks that a person's line is not cut at any fixed record size.
    const std::string address(5000, 'a');
    SaveBook(People({UserRecord({"c", "n", "", "", "", "", "", address, "", "", "", ""}, 0)}));
    EXPECT_EQ(Read("kavel.dat"), "\"c\",\"n\",\"\",\"0\",\"\",\"\",\"\",\"\",\"" + address + "\",\"\",\"\",\"\",");
}

TEST_F(UserFile, ReadsWholeTrimmedLinesAndSkipsLinesWithoutText)
{
    // 4000 x's plus quotes and comma make a kept line well past any small read buffer.
    const std::string longLine = "\"" + std::string(4000, 'x') + "\",";
    // 10 bytes: quote, a, NUL, b, quote, comma, quote, NUL, quote, comma.
    const std::string nulInside("\"a\0b\",\"\0\",", 10);
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::string> lines;
    };
    // Each case lists the exact lines expected. Ends are trimmed of spaces, tabs, VT and FF. Lines
    // holding only such blanks, NULs or 0x1A marks are dropped, while NULs inside a line that has
    // text stay.
    const Case cases[] = {
        {"blank lines and trimmed ends",
         " \"a\",\t\r\n\r\n  \t \r\n\v\f\r\n" + longLine + "\r\n\"b\",\"\x83\x5C\",\r\n\r\n",
         {"\"a\",", longLine, "\"b\",\"\x83\x5C\","}},
        {"a zero-filled block after a power loss",
         "\"a\",\r\n" + std::string(4096, '\0') + "\r\n\"b\",", {"\"a\",", "\"b\","}},
        {"NUL bytes among blanks", std::string(" \0\t\0 \r\n\"a\",", 11), {"\"a\","}},
        {"an end-of-file mark", "\"a\",\r\n\x1A", {"\"a\","}},
        {"an end-of-file mark among blanks", "\"a\",\r\n \x1A\x1A\t\r\n\"b\",", {"\"a\",", "\"b\","}},
        {"NUL bytes inside a real line stay", nulInside + "\r\n", {nulInside}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("kavel.dat", c.bytes);
        EXPECT_EQ(ReadLines(), c.lines);
    }
}

// The process's own memory file reads as a regular file whose first page is
// never mapped: reading it fails with EIO, as a damaged disk does.
constexpr const char* kFileThatFailsToRead = "/proc/self/mem";

// Lets the process open no more files while it lives.
class ScopedNoMoreOpenFiles {
public:
    ScopedNoMoreOpenFiles()
    {
        ::getrlimit(RLIMIT_NOFILE, &m_previous);
        // dup returns the lowest free descriptor number; closing it again frees that number. For
        // example, with 0 to 4 open dup gives 5, and a soft limit of 5 makes the next open fail
        // with EMFILE.
        const int lowestFree = ::dup(0);
        ::close(lowestFree);
        rlimit limit = m_previous;
        limit.rlim_cur = static_cast<rlim_t>(lowestFree);
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    // Restores the saved limits so later tests can open files again.
    ~ScopedNoMoreOpenFiles() { ::setrlimit(RLIMIT_NOFILE, &m_previous); }
    ScopedNoMoreOpenFiles(const ScopedNoMoreOpenFiles&) = delete;
    ScopedNoMoreOpenFiles& operator=(const ScopedNoMoreOpenFiles&) = delete;

private:
    rlimit m_previous{};
};

TEST_F(UserFile, LoadingTellsAMissingBookFromOneThatCannotBeRead)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
        LoadStatus status;
        std::string reason;
        bool needsNonRoot = false;
    };
    // Missing covers both no file and a symlink whose target is gone. Each Failed case carries the
    // reason text the test expects for it, and a leftover pending file fails the load even though
    // kavel.dat itself is readable.
    const Case cases[] = {
        {"no file", [] {}, LoadStatus::Missing, ""},
        {"a link to nothing", [this] { std::filesystem::create_symlink("gone.dat", Path("kavel.dat")); },
         LoadStatus::Missing, ""},
        {"a readable file", [this] { Write("kavel.dat", "\"a\","); }, LoadStatus::Loaded, ""},
        {"a folder of that name", [this] { std::filesystem::create_directory(Path("kavel.dat")); },
         LoadStatus::Failed, "同じ名前のフォルダーがあります。"},
        {"no read permission",
         [this] {
             Write("kavel.dat", "\"a\",");
             ::chmod(Path("kavel.dat").c_str(), 0);
         },
         LoadStatus::Failed, "アクセスが拒否されました。", true},
        {"a read error", [this] { std::filesystem::create_symlink(kFileThatFailsToRead, Path("kavel.dat")); },
         LoadStatus::Failed, "ディスクの読み書きに失敗しました。"},
        {"a save left pending",
         [this] {
             Write("kavel.dat", "\"a\",");
             Write(".kavel.dat.kavel-pending", "\"c\",\"a\",");
         },
         LoadStatus::Failed, "前回の保存が完了しないまま終わっています。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // chmod 0 does not stop root, so that case would load instead of failing.
        if (c.needsNonRoot && ::geteuid() == 0)
            continue;  // root reads every file whatever its mode
        // remove_all because the folder case leaves a directory named kavel.dat.
        std::filesystem::remove_all(Path("kavel.dat"));
        std::filesystem::remove(Path(".kavel.dat.kavel-pending"));
        c.arrange();

        const UserFileLoad load = ReadUserFile([](std::string_view) {});

        EXPECT_EQ(load.status, c.status);
        EXPECT_EQ(load.reason, c.reason);
        // The path is reported whatever the outcome, including Missing.
        EXPECT_EQ(load.path, Path("kavel.dat"));
    }
}

TEST_F(UserFile, RunningOutOfFileHandlesFailsTheLoad)
{
    Write("kavel.dat", "\"a\",");
    UserFileLoad load;
    {
        ScopedNoMoreOpenFiles limit;
        // The limit lives only for this call, so the EXPECTs below can run with normal limits
        // again.
        load = ReadUserFile([](std::string_view) {});
    }
    EXPECT_EQ(load.status, LoadStatus::Failed);
    EXPECT_EQ(load.reason, "開いているファイルが多すぎます。");
}

TEST_F(UserFile, AFailedSaveLeavesTheOldFileAndVersion)
{
    const std::string old = "\"old\",\"" + Sjis("山田") + "\",";
    Write("kavel.dat", old);
    Write("kavel.ini", "[app]\r\nverion=2\r\n");
    PeopleToSave users;
    // 2000 records cannot fit in the 4096-byte file size limit set below, so the write breaks
    // partway through.
    for (int i = 0; i < 2000; ++i)
        users.Add(UserRecord(
            std::array<std::string_view, kUserTextCount>{"code", std::string_view(Sjis("名前"))}, 1));

    try {
        test::ScopedFileSizeLimit limit(4096);
        SaveBook(users);
        FAIL() << "the save should fail midway";
    } catch (const FileError& error) {
        EXPECT_EQ(error.path().native(), Path("kavel.dat"));
    }
    // The old book and the old version both survive, and only those two entries remain in the
    // folder, so no partial temporary is left behind.
    EXPECT_EQ(Read("kavel.dat"), old);
    EXPECT_EQ(Read("kavel.ini"), "[app]\r\nverion=2\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              2);
}

TEST_F(UserFile, ReadOnlyFileIsNotReplaced)
{
    Write("kavel.dat", "\"old\",");
    ::chmod(Path("kavel.dat").c_str(), 0444);
    EXPECT_THROW(SaveBook(People({UserRecord()})), FileError);
    EXPECT_EQ(Read("kavel.dat"), "\"old\",");
}

TEST_F(UserFile, FormatVersionDefaultsToZero)
{
    // With no kavel.ini the version reads as 0.
    EXPECT_EQ(ReadFormatVersion(), 0);
    Write("kavel.ini", "[app]\r\nverion=21\r\n");
    EXPECT_EQ(ReadFormatVersion(), 21);
}

TEST_F(UserFile, FirstRunWritesTheDefaultSettingsOnce)
{
    // Counts how many times kavel.ini gets replaced during the call.
    test::FileReplacements replacements(folder.path(), "kavel.ini");
    RunFirstRunSetup();
    // In one replacement: a start cut short leaves all or nothing of them.
    EXPECT_EQ(replacements.Count(), 1);
    const std::string expected = "[app]\r\nrun=1\r\nverion=2\r\n[list]\r\n"
                                 "title1=" + Sjis("名前") + ",0,1,100\r\n"
                                 "title2=" + Sjis("グループ名") + ",1,1,100\r\n"
                                 "title3=URL,4,0,100\r\n"
                                 "title4=" + Sjis("メールアドレス") + ",3,0,100\r\n"
                                 "title5=" + Sjis("性別") + ",2,0,100\r\n"
                                 "title6=" + Sjis("血液型") + ",6,1,100\r\n"
                                 "title7=" + Sjis("年齢") + ",5,1,100\r\n"
                                 "title8=" + Sjis("住所") + ",7,1,100\r\n"
                                 "title9=" + Sjis("電話") + ",8,1,100\r\n"
                                 "title10=" + Sjis("メモ１") + ",9,1,100\r\n"
                                 "title11=" + Sjis("メモ２") + ",10,1,100\r\n"
                                 "click=0\r\n";
    EXPECT_EQ(Read("kavel.ini"), expected);

    // run=1 already present: the second call must leave this smaller file byte for byte as it is.
    Write("kavel.ini", "[app]\r\nrun=1\r\nverion=21\r\n[list]\r\ntitle1=x,0,1,50\r\n");
    RunFirstRunSetup();
    EXPECT_EQ(Read("kavel.ini"), "[app]\r\nrun=1\r\nverion=21\r\n[list]\r\ntitle1=x,0,1,50\r\n");
}

}  // namespace
}  // namespace kavel

namespace kavel {
namespace {

}  // namespace
}  // namespace kavel

namespace kavel {
namespace {

using test::Sjis;
using test::NamesIn;
using test::WriteBytes;

// An old-format book (no code column) of a few people, one without a name.
const std::string kOldBook = "\"" + Sjis("山田") + "\",\"g1\",\"1\",\"A\",\"\",\"\",\"35\",\"\",\"\",\"\",\"\",\r\n"
                             "\"\",\"g2\",\"0\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",";

// On a failed stat the zeroed struct gives 0. A replaced file gets a new inode, so an equal inode
// shows the book was not swapped.
ino_t InodeOf(const std::string& path)
{
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_ino;
}

PeopleToSave TwoPeople()
{
    const std::string name = Sjis("山田");
    PeopleToSave users;
    users.Add(UserRecord(std::array<std::string_view, kUserTextCount>{"c1", name}, 1));
    users.Add(UserRecord(std::array<std::string_view, kUserTextCount>{"c2"}, 0));
    return users;
}

// The exact bytes SaveBook writes for TwoPeople: texts beyond the given ones are empty, and c2's
// number is 0.
const std::string kTwoPeopleBytes = "\"c1\",\"" + Sjis("山田")
    + "\",\"\",\"1\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\r\n\"c2\",\"\",\"\",\"0\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",";

TEST_F(UserFile, ASaveTheVersionCannotFollowIsRefusedBeforeTheBookChanges)
{
    struct Case {
        const char* what;
        std::string settings;
        std::function<void()> protect;
        bool saves;
    };
    const auto readOnly = [this] { ::chmod(Path("kavel.ini").c_str(), 0444); };
    // When kavel.ini cannot take a new version (old or none, with the file read-only, or a folder
    // by that name), the save is refused before kavel.dat is touched. When the new version is
    // already stored, a read-only kavel.ini is no obstacle.
    const Case cases[] = {
        {"old version, read-only kavel.ini", "[app]\r\nverion=1\r\n", readOnly, false},
        {"no version, read-only kavel.ini", "[app]\r\nrun=1\r\n", readOnly, false},
        {"a folder named kavel.ini", "",
         [this] { std::filesystem::create_directory(Path("kavel.ini")); }, false},
        {"new version already in a read-only kavel.ini", "[app]\r\nverion=21\r\n", readOnly, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(Path("kavel.ini"));
        Write("kavel.dat", kOldBook);
        // An empty settings string writes nothing, so the folder case can create a directory named
        // kavel.ini.
        if (!c.settings.empty())
            Write("kavel.ini", c.settings);
        c.protect();
        const ino_t bookBefore = InodeOf(Path("kavel.dat"));

        if (c.saves) {
            EXPECT_NO_THROW(SaveBook(TwoPeople()));
            EXPECT_EQ(Read("kavel.dat"), kTwoPeopleBytes);
        } else {
            try {
                SaveBook(TwoPeople());
                ADD_FAILURE() << "the save should be refused";
            } catch (const FileError& error) {
                EXPECT_EQ(error.path().native(), Path("kavel.ini"));
            }
            EXPECT_EQ(Read("kavel.dat"), kOldBook);
            EXPECT_EQ(InodeOf(Path("kavel.dat")), bookBefore);
            EXPECT_LT(ReadFormatVersion(), 2);
            // The old book must still read back as its two lines, split at the first CR LF.
            EXPECT_EQ(ReadLines(), (std::vector<std::string>{
                                       kOldBook.substr(0, kOldBook.find('\r')),
                                       kOldBook.substr(kOldBook.find('\n') + 1)}));
        }
        EXPECT_EQ(NamesIn(folder.path()), (std::vector<std::string>{"kavel.dat", "kavel.ini"}));
    }
}

TEST_F(UserFile, AVersionWriteThatFailsKeepsTheOldPair)
{
    // kavel.ini links into a folder that is gone: nothing tells in advance
    // that the version cannot be written.
    Write("kavel.dat", kOldBook);
    // A dangling link: the missing folder only shows when the version is written.
    std::filesystem::create_symlink("gone/kavel.ini", Path("kavel.ini"));

    try {
        SaveBook(TwoPeople());
        FAIL() << "the version cannot be stored";
    } catch (const FileError& error) {
        EXPECT_EQ(error.path().native(), Path("kavel.ini"));
        // FileError carries the reason text that the missing-folder case produces.
        EXPECT_EQ(error.reason(), "ファイルまたはフォルダーが見つかりません。");
    }
    EXPECT_EQ(Read("kavel.dat"), kOldBook);
    EXPECT_EQ(ReadFormatVersion(), 0);
    EXPECT_EQ(NamesIn(folder.path()), (std::vector<std::string>{"kavel.dat", "kavel.ini"}));
}

TEST_F(UserFile, ASaveKilledBetweenItsTwoReplacementsIsSettledByTheVersion)
{
    struct Case {
        const char* what;
        int version;
        bool linked;
        std::string book;  // what kavel.dat must hold afterwards
    };
    // A pending file holding the new bytes sits beside the book's real file. The version in
    // kavel.ini settles it: 21 means the save finished and the pending bytes become the book,
    // while 1 means the old book stays.
    const Case cases[] = {
        {"version stored: the save is finished", 21, false, kTwoPeopleBytes},
        {"version not stored: the old book stays", 1, false, kOldBook},
        {"through a link, version stored", 21, true, kTwoPeopleBytes},
        {"through a link, version not stored", 1, true, kOldBook},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(Path("sync"));
        std::filesystem::remove(Path("kavel.dat"));
        std::string bookFolder = folder.path();
        if (c.linked) {
            std::filesystem::create_directory(Path("sync"));
            std::filesystem::create_symlink("sync/book.dat", Path("kavel.dat"));
            bookFolder = Path("sync");
        }
        // When kavel.dat is a link, the pending file is named after the link's target and sits in
        // the target's folder.
        const std::string pending = bookFolder + (c.linked ? "/.book.dat.kavel-pending" : "/.kavel.dat.kavel-pending");
        WriteBytes(bookFolder + (c.linked ? "/book.dat" : "/kavel.dat"), kOldBook);
        WriteBytes(pending, kTwoPeopleBytes);
        Write("kavel.ini", "[app]\r\nverion=" + std::to_string(c.version) + "\r\n");

        RecoverInterruptedSave();

        EXPECT_EQ(Read("kavel.dat"), c.book);
        EXPECT_EQ(ReadFormatVersion(), c.version);
        // Recovery must replace the target behind a link, not the link itself.
        EXPECT_EQ(std::filesystem::is_symlink(Path("kavel.dat")), c.linked);
        EXPECT_FALSE(test::FileExists(pending));
        // Unlike the pending case in the load test, nothing pending is left, so the load succeeds.
        EXPECT_EQ(ReadUserFile([](std::string_view) {}).status, LoadStatus::Loaded);
    }
}

TEST_F(UserFile, SavingThroughLinksReplacesTheTargetsAndKeepsTheLinks)
{
    std::filesystem::create_directory(Path("sync"));
    WriteBytes(Path("sync/book.dat"), kOldBook);
    WriteBytes(Path("sync/book.ini"), "[app]\r\nverion=1\r\n");
    std::filesystem::create_symlink("sync/book.dat", Path("kavel.dat"));
    // kavel.dat links by a relative name and kavel.ini by the fixture's Path to its target. Both
    // link texts must come back unchanged after the save.
    std::filesystem::create_symlink(Path("sync/book.ini"), Path("kavel.ini"));

    SaveBook(TwoPeople());

    EXPECT_EQ(std::filesystem::read_symlink(Path("kavel.dat")), "sync/book.dat");
    EXPECT_EQ(std::filesystem::read_symlink(Path("kavel.ini")), Path("sync/book.ini"));
    EXPECT_EQ(Read("sync/book.dat"), kTwoPeopleBytes);
    EXPECT_EQ(Read("sync/book.ini"), "[app]\r\nverion=21\r\n");
    EXPECT_EQ(NamesIn(Path("sync")), (std::vector<std::string>{"book.dat", "book.ini"}));
}

TEST_F(UserFile, RecoveryRemovesTheProgramsStaleTemporaryFilesOnly)
{
    std::filesystem::create_directory(Path("sync"));
    std::filesystem::create_directory(Path("other"));
    Write("sync/book.dat", kOldBook);
    std::filesystem::create_symlink("sync/book.dat", Path("kavel.dat"));
    Write("kavel.ini", "[app]\r\nverion=1\r\n");
    std::filesystem::create_directories(Path("data/user"));
    // Stale names are a dot, the file name, ".kavel-saving-" and six letters or digits. They are
    // found beside kavel.dat and kavel.ini, in the link target's folder sync, in data and in
    // data/user.
    const std::vector<std::string> stale = {".kavel.dat.kavel-saving-a1B2c3", ".kavel.ini.kavel-saving-XyZ987",
                                            "sync/.book.dat.kavel-saving-000000",
                                            "data/.0123456789ab.dat.kavel-saving-Qw3rTy",
                                            "data/user/.userfile.dat.kavel-saving-zzzzzz",
                                            "..kavel-change.kavel-saving-abc123"};
    // These differ in the suffix (four characters or none), lack the saving pattern, or sit in
    // other, a folder the book does not use, so all must be kept.
    const std::vector<std::string> foreign = {".kavel.dat.kavel-saving-a1B2", "kavel.dat.bak",
                                              "sync/.book.dat.swp", "other/.kavel.dat.kavel-saving-a1B2c3",
                                              "data/.0123456789ab.dat.kavel-saving-", "data/user/userfile.dat~",
                                              "data/0123456789ab.dat"};
    for (const auto& name : stale)
        Write(name, "half");
    for (const auto& name : foreign)
        Write(name, "keep");

    RecoverInterruptedSave();

    for (const auto& name : stale)
        EXPECT_FALSE(test::FileExists(Path(name))) << name;
    for (const auto& name : foreign)
        EXPECT_EQ(Read(name), "keep") << name;
    EXPECT_EQ(Read("kavel.dat"), kOldBook);
}

}  // namespace
}  // namespace kavel

namespace kavel {
namespace {

using test::Sjis;

// A first start, or any start, over every kind of book the user may bring:
// the version the files hold is kept, a missing one is told from the lines,
// and after a load and a save every person is exactly as before.
class StartingStates : public test::ProgramFolderTest {};

TEST_F(StartingStates, NoStartGarblesABookOfEitherFormat)
{
    const std::string name = Sjis("山田");
    const std::string oldBook = "\"" + name + "\",\"g1\",\"1\",\"O\",\"y@x.jp\",\"\",\"35\",\"\",\"03\",\"\",\"m2\",\r\n"
                                "\"Hanako\",\"\",\"2\",\"AB\",\"\",\"http://h.jp/\",\"\",\"" + Sjis("東京") + "\",\"\",\"m1\",\"\",";
    const std::string newBook = "\"0123456789abcd\"," + oldBook.substr(0, oldBook.find("\r\n")) + "\r\n\"07eb0f070a39\","
                              + oldBook.substr(oldBook.find("\r\n") + 2);
    // name, groupCode, sex, bloodType, mail, url, age, address, phone, memo1, memo2
    const std::vector<std::vector<std::string>> people = {
        {name, "g1", "1", "O", "y@x.jp", "", "35", "", "03", "", "m2"},
        {"Hanako", "", "2", "AB", "", "http://h.jp/", "", Sjis("東京"), "", "m1", ""},
    };
    const std::vector<std::string> newCodes = {"0123456789abcd", "07eb0f070a39"};

    enum class Book { Old, New, Empty, Missing };
    // nullptr stands for no kavel.ini at all; an empty string gives a kavel.ini without a run
    // line.
    for (const char* run : std::initializer_list<const char*>{"run=1\r\n", "", nullptr}) {  // null: no kavel.ini
        for (const char* version : {"0", "1", "2", "21", ""}) {
            for (const Book book : {Book::Old, Book::New, Book::Empty, Book::Missing}) {
                // Without kavel.ini there is nowhere to hold a version, so only the empty version
                // runs.
                if (run == nullptr && *version != '\0')
                    continue;
                const bool versionSaysOld = *version == '0' || *version == '1';
                // Only the first character is compared, so "21" counts as new just as "2" does.
                const bool versionSaysNew = *version == '2';
                // A version that contradicts the lines is the user's own
                // statement: kept, and the book read by it.
                if ((book == Book::Old && versionSaysNew) || (book == Book::New && versionSaysOld))
                    continue;
                const std::string settings = run == nullptr ? ""
                    : std::string("[app]\r\n") + run + (*version ? std::string("verion=") + version + "\r\n" : "");
                SCOPED_TRACE(settings + " / book " + std::to_string(static_cast<int>(book)));
                std::filesystem::remove(Path("kavel.ini"));
                std::filesystem::remove(Path("kavel.dat"));
                if (run != nullptr)
                    Write("kavel.ini", settings);
                if (book != Book::Missing)
                    Write("kavel.dat", book == Book::Old ? oldBook : book == Book::New ? newBook : "");

                // Two starts in a row: the second loads what the first saved, so a save that
                // garbled a person shows up there.
                for (int start = 0; start < 2; ++start) {
                    RequireReadableSettings();
                    RecoverInterruptedSave();
                    RunFirstRunSetup();
                    CKavelDoc doc;
                    doc.LoadGroups();
                    ASSERT_NE(doc.LoadUsers().status, LoadStatus::Failed);
                    // Checked only on the first start, before this test's own save can write a
                    // version.
                    if (start == 0 && *version)
                        EXPECT_EQ(ReadFormatVersion(), std::stoi(version)) << "a held version is never changed";
                    const bool hasPeople = book == Book::Old || book == Book::New;
                    ASSERT_EQ(doc.People().size(), hasPeople ? people.size() : 0u);
                    for (std::size_t i = 0; i < doc.People().size(); ++i) {
                        const UserRecord& person = *doc.Person(doc.People()[i]);
                        std::vector<std::string> texts;
                        for (int field = static_cast<int>(UserText::Name); field <= static_cast<int>(UserText::Memo2);
                             ++field)
                            texts.emplace_back(person.text(static_cast<UserText>(field)));
                        // Sex is put in at index 2 to match the column order of the people table
                        // above.
                        texts.insert(texts.begin() + 2, std::to_string(person.sex()));
                        EXPECT_EQ(texts, people[i]) << "start " << start;
                        if (book == Book::New)
                            EXPECT_EQ(person.code(), newCodes[i]);
                    }
                    doc.SaveUsers();
                }
            }
        }
    }
}

TEST(LooksLikeIdentifier, TakesTheProgramsOwnCodesOnly)
{
    // Codes of 12, 13 and 14 lowercase hex characters pass. Lengths 11 and 15, uppercase letters
    // and other text fail.
    for (const char* code : {"0123456789ab", "07eb0f070a3939", "0123456789abc"})
        EXPECT_TRUE(LooksLikeIdentifier(code)) << code;
    for (const char* text : {"", "0123456789a", "0123456789abcde", "0123456789AB", "yamada taro1"})
        EXPECT_FALSE(LooksLikeIdentifier(text)) << text;
}

}  // namespace
}  // namespace kavel
