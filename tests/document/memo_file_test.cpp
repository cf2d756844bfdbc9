/*
 * Tests how memo texts are stored as files in the data folder. The cases pin the byte form of a
 * memo: each line break is written as CR CR LF, and a NUL ends the text. The reader undoes the CR
 * CR LF form, also takes plain CR LF, and stops at the first NUL. The folder listing keys each
 * memo by its file name without ".dat". The path builder turns a code into a file name and refuses
 * codes that could leave the folder.
 */
#include "document/memo_file.h"

#include "document_fixture.h"

#include <filesystem>

namespace kavel {
namespace {

class MemoFile : public test::ProgramFolderTest {
protected:
    // Every memo file in these tests lives under data, so the folder must exist before any Write
    // into it.
    void SetUp() override { std::filesystem::create_directory(Path("data")); }
};

TEST(MemoFileBytes, LineBreaksAreStoredAsCrCrLfWithOneNul)
{
    // "a\r\nb" becomes 6 bytes: 'a', CR, CR, LF, 'b' and a closing NUL; an empty memo is that NUL
    // alone.
    EXPECT_EQ(MemoFileBytes("a\r\nb"), std::string("a\r\r\nb\0", 6));
    EXPECT_EQ(MemoFileBytes(""), std::string(1, '\0'));
}

TEST_F(MemoFile, ReadsTextFilesWrittenElsewhere)
{
    struct Case {
        std::string bytes;
        std::string memo;
    };
    const Case cases[] = {
        {"a\r\r\nb", "a\r\nb"},                                   // as the program writes it
        {"a\r\nb", "a\nb"},                                       // plain CR LF
        {std::string("x\0garbage", 9), "x"},                      // the NUL ends the text
        {std::string(3000, 'z') + "\r\r\nend", std::string(3000, 'z') + "\r\nend"},  // a line over 1,023 bytes
    };
    // Each case overwrites the same p2.dat, so every read sees only that case's bytes.
    for (const Case& c : cases) {
        Write("data/p2.dat", c.bytes);
        EXPECT_EQ(ReadMemoFile(Path("data/p2.dat")), c.memo);
    }
    EXPECT_EQ(ReadMemoFile(Path("data/missing.dat")), std::nullopt);
}

TEST_F(MemoFile, OneListingFindsEveryMemoFileAndNothingElse)
{
    // Only p1.dat and p2.dat should count: the .txt file, the hidden saving temporary, the user
    // subfolder and the folder named folder.dat are all skipped.
    Write("data/p1.dat", std::string("one\r\r\ntwo\0", 10));
    Write("data/p2.dat", "");
    Write("data/notes.txt", "not a memo");
    Write("data/.p3.dat.kavel-saving-abcdef", "a temporary file");
    std::filesystem::create_directories(Path("data/user"));
    std::filesystem::create_directory(Path("data/folder.dat"));

    const MemoFiles memos = LoadMemoFiles();
    EXPECT_EQ(memos.textOfCode.size(), 2u);
    EXPECT_EQ(memos.textOfCode.at("p1"), "one\r\ntwo");
    EXPECT_EQ(memos.textOfCode.at("p2"), "");
    EXPECT_TRUE(memos.unreadable.empty());
}

TEST_F(MemoFile, MemoFilesStayInTheDataFolder)
{
    EXPECT_EQ(MemoFilePath("07eb0f070a3939").value_or("").native(), folder.path() + "/data/07eb0f070a3939.dat");
    // A code is CP932: its file has the UTF-8 name.
    EXPECT_EQ(MemoFilePath("\x83\x5C").value_or("").native(), folder.path() + "/data/ソ.dat");
    // Each refused code is empty, a dot name, or holds a slash or backslash that could reach
    // outside data.
    for (const std::string code : {"", ".", "..", "../kavel", "a/b", "a\\b", "..\\..\\x"}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(MemoFilePath(code));
    }
}

}  // namespace
}  // namespace kavel
