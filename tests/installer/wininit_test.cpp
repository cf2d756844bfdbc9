// Deleting the running removal copy, and the WININIT.INI list that stands
// in when that cannot be done at once.

#include "setup_fixture.h"

#include "installer/delete_on_reboot.h"
#include "support/file_size_limit.h"

#include <filesystem>

namespace kavel::setup::test {
namespace {

namespace fs = std::filesystem;

class WininitTest : public SetupTest {
protected:
    // The file sits at the top of the temporary folder, beside the fixture's folders, which is why
    // the listings below count it.
    std::string wininit = temp.File("WININIT.INI");
};

TEST_F(WininitTest, RenameBlockMovesToTheEndWithEveryEntryAndTheNewOneLast)
{
    struct Case {
        std::optional<std::string> before;
        std::string after;
    };
    // Cases in order: no file, an empty file, a [Rename] block between other sections, a trailing
    // 0x1A end byte, no final line end, and both. In the third case the "; kept" line stays where
    // it was, the block's entries move to a new [Rename] at the end, and the new entry comes last.
    const Case cases[] = {
        {std::nullopt, "[Rename]\r\nNUL=/d/setup.run\r\n"},
        {"", "[Rename]\r\nNUL=/d/setup.run\r\n"},
        {"[boot]\r\na=1\r\n[Rename]\r\nNUL=C:\\OLD1.EXE\r\nNUL=C:\\OLD2.EXE\r\n; kept\r\nC:\\NEW.DLL=C:\\TMP.DLL\r\n"
         "[other]\r\nb=2\r\n",
         "[boot]\r\na=1\r\n; kept\r\n[other]\r\nb=2\r\n"
         "[Rename]\r\nNUL=C:\\OLD1.EXE\r\nNUL=C:\\OLD2.EXE\r\nC:\\NEW.DLL=C:\\TMP.DLL\r\nNUL=/d/setup.run\r\n"},
        {"[boot]\r\na=1\r\n\x1A", "[boot]\r\na=1\r\n[Rename]\r\nNUL=/d/setup.run\r\n"},
        {"[boot]\r\na=1", "[boot]\r\na=1\r\n[Rename]\r\nNUL=/d/setup.run\r\n"},
        {"[boot]\r\na=1\x1A", "[boot]\r\na=1\r\n[Rename]\r\nNUL=/d/setup.run\r\n"},
    };
    for (const Case& c : cases) {
        fs::remove(wininit);
        if (c.before)
            WriteBytes(wininit, *c.before);
        EXPECT_TRUE(AddWininitDeletion(wininit, "/d/setup.run"));
        EXPECT_EQ(ReadBytes(wininit), c.after);
    }
    // No temporary or backup file is left beside WININIT.INI after the writes.
    EXPECT_EQ(Listing(temp.path()), (std::vector<std::string>{"WININIT.INI", "config", "data", "home", "runtime", "source"}));
}

// "[Rename]" CR LF is 10 bytes; each entry "NUL=<value>" CR LF 6 more than
// its value.
TEST_F(WininitTest, EntriesOfMoreThan30000BytesLeaveTheFileAsItWas)
{
    // fits is exactly 30,000 bytes: 10 for the header plus 29,984 + 6 for the entry.
    const std::string fits = "[Rename]\r\nNUL=" + std::string(30'000 - 16, 'a') + "\r\n";
    WriteBytes(wininit, fits);
    EXPECT_TRUE(AddWininitDeletion(wininit, "/d/x"));
    EXPECT_EQ(ReadBytes(wininit), fits + "NUL=/d/x\r\n");

    // tooLong is 30,001 bytes, one more than fits, and must be refused untouched.
    const std::string tooLong = "[Rename]\r\nNUL=" + std::string(30'000 - 15, 'a') + "\r\n";
    WriteBytes(wininit, tooLong);
    EXPECT_FALSE(AddWininitDeletion(wininit, "/d/x"));
    EXPECT_EQ(ReadBytes(wininit), tooLong);
}

TEST_F(WininitTest, AFailedWriteKeepsTheEntriesReadBefore)
{
    const std::string before = "[Rename]\r\nNUL=C:\\OLD1.EXE\r\nNUL=C:\\OLD2.EXE\r\n";
    WriteBytes(wininit, before);
    {
        // With the limit only 4 bytes above the old size, the new entry cannot be written, yet the
        // old content must stay.
        ScopedFileSizeLimit limit(before.size() + 4);
        EXPECT_FALSE(AddWininitDeletion(wininit, "/d/setup.run"));
    }
    EXPECT_EQ(ReadBytes(wininit), before);
    EXPECT_EQ(Listing(temp.path()), (std::vector<std::string>{"WININIT.INI", "config", "data", "home", "runtime", "source"}));
}

TEST_F(WininitTest, TheRunningCopyIsDeletedAtOnce)
{
    const std::string copy = dataHome + "/setup.run";
    WriteBytes(copy, "copy");
    EXPECT_TRUE(DeleteOnReboot(copy));
    EXPECT_FALSE(fs::exists(copy));
    // A second call on a path already gone still succeeds and writes no WININIT.INI.
    EXPECT_TRUE(DeleteOnReboot(copy));
    EXPECT_FALSE(fs::exists(dataHome + "/WININIT.INI"));

    // A folder cannot be unlinked: WININIT.INI in the Windows directory
    // takes it.
    fs::create_directories(dataHome + "/stuck");
    // The folder's path is expected as a NUL= entry in dataHome/WININIT.INI, made fresh with its
    // [Rename] header.
    EXPECT_TRUE(DeleteOnReboot(dataHome + "/stuck"));
    EXPECT_EQ(ReadBytes(dataHome + "/WININIT.INI"), "[Rename]\r\nNUL=" + dataHome + "/stuck\r\n");
}

}  // namespace
}  // namespace kavel::setup::test
