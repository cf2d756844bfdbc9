/*
 * Tests FileSet, which stages several file replacements and commits them as one, and
 * SettleFileSet, which on start finishes or drops a commit cut short, using a journal file. Each
 * test starts with book and data/memo holding old text and an empty data/user folder. Staging
 * writes temporaries beside the targets, Commit moves them into place, and Start settles and then
 * clears stale temporaries in the three folders. Every check compares all files below the folder
 * with Old() or New(), so any leftover fails it.
 */
#include "platform/file_set.h"

#include "platform/file_error.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace kavel {
namespace {

using test::FilesBelow;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

class FileSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(folder.File("data/user"));
        WriteBytes(folder.File("book"), "old book");
        WriteBytes(folder.File("data/memo"), "old memo");
    }

    // The journal sits in the root, so a journal left behind would appear in FilesBelow and fail
    // the comparisons.
    std::string Journal() const { return folder.File(".journal"); }

    // What the start does: settle, then clear the stale temporary files.
    void Start() const
    {
        SettleFileSet(Journal());
        // The empty name is the root; staged temporaries can lie in these three folders.
        for (const char* name : {"", "data", "data/user"})
            RemoveStaleTemporaryFiles(folder.File(name));
    }

    // A change of the book, the memo and a new shortcut file, staged but not
    // committed.
    void Stage(FileSet& files) const
    {
        files.Replace(folder.File("book"), "new book");
        files.Replace(folder.File("data/memo"), "new memo");
        files.Replace(folder.File("data/user/shortcuts"), "new shortcuts");
    }

    std::map<std::string, std::string> Old() const
    {
        return {{"book", "old book"}, {"data/memo", "old memo"}};
    }
    std::map<std::string, std::string> New() const
    {
        return {{"book", "new book"}, {"data/memo", "new memo"}, {"data/user/shortcuts", "new shortcuts"}};
    }

    TempFolder folder;
};

TEST_F(FileSetTest, ACommitReplacesEveryFileAndLeavesNothingElse)
{
    FileSet files(Journal());
    Stage(files);
    // Two old files plus three staged temporaries; no target changes before Commit.
    EXPECT_EQ(FilesBelow(folder.path()).size(), 5u) << "the staged files stand beside the old ones";
    files.Commit();
    EXPECT_EQ(FilesBelow(folder.path()), New());
}

TEST_F(FileSetTest, AChangeThatIsNotCommittedLeavesEveryFileAsItWas)
{
    const struct {
        const char* what;
        std::function<void()> breakIt;
        std::function<void()> mendIt;
    } cases[] = {
        {"given up before the commit", [] {}, [] {}},
        {"a read-only memo",
         [this] { ::chmod(folder.File("data/memo").c_str(), 0444); },
         [this] { ::chmod(folder.File("data/memo").c_str(), 0644); }},
        {"a folder where a file goes",
         [this] { std::filesystem::create_directory(folder.File("data/user/shortcuts")); },
         [this] { std::filesystem::remove(folder.File("data/user/shortcuts")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.breakIt();
        {
            FileSet files(Journal());
            try {
                // Staging may throw on the broken target, and whatever was already staged must be
                // gone once files goes out of scope.
                Stage(files);
            } catch (const FileError&) {
            }
        }
        c.mendIt();
        EXPECT_EQ(FilesBelow(folder.path()), Old());
    }
    {
        // "new book" and "new memo" (8 bytes each) fit under 10, but "new shortcuts" (13) does
        // not, so staging fails after two files.
        const test::ScopedFileSizeLimit fullDisk(10);
        FileSet files(Journal());
        EXPECT_THROW(Stage(files), FileError);
    }
    EXPECT_EQ(FilesBelow(folder.path()), Old());
}

// A kill at each moment of a commit, laid out as the commit leaves it.
TEST_F(FileSetTest, TheStartSettlesAChangeKilledAtAnyMomentWholeOrNotAtAll)
{
    struct Case {
        const char* moment;
        bool journal;       // the journal got its name
        bool endMark;       // and is whole
        int alreadyMoved;   // staged files renamed into place before the kill
        bool becomesNew;
    };
    const Case cases[] = {
        {"staged, no journal", false, false, 0, false},
        {"journal written but not named", false, true, 0, false},
        {"journal without its end mark", true, false, 0, false},
        {"journal stands, nothing moved", true, true, 0, true},
        {"journal stands, one file moved", true, true, 1, true},
        {"journal stands, every file moved", true, true, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        std::filesystem::remove_all(folder.path());
        SetUp();
        const std::pair<std::string, std::string> staged[] = {
            {folder.File(".book.kavel-saving-aaaaaa"), folder.File("book")},
            {folder.File("data/.memo.kavel-saving-bbbbbb"), folder.File("data/memo")},
            {folder.File("data/user/.shortcuts.kavel-saving-cccccc"), folder.File("data/user/shortcuts")},
        };
        const char* contents[] = {"new book", "new memo", "new shortcuts"};
        // Layout: a header line, then each staged path and its target, each ended by NUL, then
        // "end\n" as the end mark.
        std::string journal = "kavel file set 1\n";
        for (int i = 0; i < 3; ++i) {
            WriteBytes(staged[i].first, contents[i]);
            journal += staged[i].first + '\0' + staged[i].second + '\0';
        }
        if (c.endMark)
            journal += "end\n";
        for (int i = 0; i < c.alreadyMoved; ++i)
            std::filesystem::rename(staged[i].first, staged[i].second);
        // Without c.journal the journal keeps a temporary name, as if the kill came before its
        // rename; settling ignores it and the stale-file pass removes it.
        WriteBytes(c.journal ? Journal() : folder.File("..journal.kavel-saving-dddddd"), journal);

        Start();
        // Only a named journal that has its end mark moves the change forward; any other moment
        // yields the old files.
        EXPECT_EQ(FilesBelow(folder.path()), c.becomesNew ? New() : Old());
        // A second Start must not redo renames whose staged files are already gone.
        Start();
        EXPECT_EQ(FilesBelow(folder.path()), c.becomesNew ? New() : Old()) << "a second start changes nothing";
    }
}

TEST_F(FileSetTest, OneFileNeedsNoJournalAndLinksStayLinks)
{
    std::filesystem::create_directory(folder.File("sync"));
    WriteBytes(folder.File("sync/target"), "old");
    std::filesystem::create_symlink("sync/target", folder.File("link"));
    FileSet files(Journal());
    files.Replace(folder.File("link"), "new");
    files.Commit();
    EXPECT_TRUE(std::filesystem::is_symlink(folder.File("link")));
    EXPECT_EQ(ReadBytes(folder.File("sync/target")), "new");
    // A single file is written directly, so no journal is ever created.
    EXPECT_FALSE(test::FileExists(Journal()));
}

}  // namespace
}  // namespace kavel
