/*
 * Tests how a person's memo is kept in a file named after its code in the data folder, which SetUp
 * creates before each test. WriteMemo and ReadMemoText convert between the memo's CR LF text and
 * the stored bytes, and MemoFilePath refuses codes that would name a path outside that folder.
 */
#include "window_rules/memo_file.h"

#include "document_fixture.h"
#include "platform/file_error.h"

#include <filesystem>

namespace kavel {
namespace {

class MemoFile : public test::ProgramFolderTest {
protected:
    void SetUp() override { std::filesystem::create_directory(Path("data")); }
};

TEST_F(MemoFile, LineBreaksAreStoredAsCrCrLfWithOneNul)
{
    WriteMemo("p1", "a\r\nb");
    EXPECT_EQ(Read("data/p1.dat"), std::string("a\r\r\nb\0", 6));
    EXPECT_EQ(ReadMemoText("p1"), "a\r\nb");
}

TEST_F(MemoFile, ReadsTextFilesWrittenElsewhere)
{
    struct Case {
        std::string bytes;
        std::string memo;
    };
    const Case cases[] = {
        {"a\r\nb", "a\nb"},                                      // plain CR LF
        {std::string("x\0garbage", 9), "x"},                     // the NUL ends the text
        {std::string(3000, 'z') + "\r\r\nend", std::string(3000, 'z') + "\r\nend"},  // a line over 1,023 bytes
    };
    for (const Case& c : cases) {
        Write("data/p2.dat", c.bytes);
        EXPECT_EQ(ReadMemoText("p2"), c.memo);
    }
    EXPECT_EQ(ReadMemoText("missing"), "");
}

TEST_F(MemoFile, AnEmptiedMemoEmptiesItsFileAndCreatesNone)
{
    WriteMemo("p1", "old");
    WriteMemo("p1", "");
    EXPECT_EQ(Read("data/p1.dat"), "");
    EXPECT_EQ(ReadMemoText("p1"), "");
    // An empty memo for a code that has no file writes nothing.
    WriteMemo("p9", "");
    EXPECT_FALSE(test::FileExists(Path("data/p9.dat")));
}

TEST_F(MemoFile, CodesThatWouldLeaveTheDataFolderAreRefused)
{
    for (const std::string code : {"", ".", "..", "../kavel", "a/b", "a\\b"}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(MemoFilePath(code));
        EXPECT_EQ(ReadMemoText(code), "");
        EXPECT_THROW(WriteMemo(code, "memo"), FileError);
    }
    // None of the refused writes left anything beside the data folder.
    EXPECT_EQ(test::NamesIn(folder.path()), (std::vector<std::string>{"data"}));
}

}  // namespace
}  // namespace kavel
