#include "document/user_file.h"

#include "document_fixture.h"
#include "platform/file_error.h"
#include "support/file_size_limit.h"

#include <filesystem>
#include <sys/stat.h>

namespace kavel {
namespace {

using test::Sjis;

class UserFile : public test::ProgramFolderTest {
protected:
    std::vector<std::string> ReadLines()
    {
        std::vector<std::string> lines;
        ReadUserFile([&](std::string_view line) { lines.emplace_back(line); });
        return lines;
    }
};

UserList People(std::initializer_list<UserRecord> records)
{
    UserList users;
    for (const auto& record : records)
        users.push_back(std::make_unique<UserRecord>(record));
    return users;
}

TEST_F(UserFile, WritesTwelveQuotedColumnsPerLineAndVersion21)
{
    const UserList users = People({
        UserRecord({"c1", Sjis("山田"), "g1", "A", "m@x.jp", "http://x.jp/", "35", Sjis("東京"),
                    "03", Sjis("ソ"), "m2", "spare is never written"},
                   1),
        UserRecord(),
    });
    WriteUserFile(users);
    EXPECT_EQ(Read("kavel.dat"),
              "\"c1\",\"" + Sjis("山田") + "\",\"g1\",\"1\",\"A\",\"m@x.jp\",\"http://x.jp/\",\"35\",\"" +
                  Sjis("東京") + "\",\"03\",\"" + Sjis("ソ") + "\",\"m2\",\r\n" +
                  "\"\",\"\",\"\",\"0\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",");
    EXPECT_EQ(Read("kavel.ini"), "[app]\r\nverion=21\r\n");
}

TEST_F(UserFile, NoPeopleWriteAnEmptyFile)
{
    Write("kavel.dat", "\"old\",");
    WriteUserFile({});
    EXPECT_EQ(Read("kavel.dat"), "");
}

TEST_F(UserFile, APersonLongerThanThreeThousandBytesIsWrittenWhole)
{
    const std::string address(5000, 'a');
    WriteUserFile(People({UserRecord({"c", "n", "", "", "", "", "", address, "", "", "", ""}, 0)}));
    EXPECT_EQ(Read("kavel.dat"), "\"c\",\"n\",\"\",\"0\",\"\",\"\",\"\",\"\",\"" + address + "\",\"\",\"\",\"\",");
}

TEST_F(UserFile, ReadsWholeTrimmedLinesAndSkipsBlankOnes)
{
    const std::string longLine = "\"" + std::string(4000, 'x') + "\",";
    Write("kavel.dat", " \"a\",\t\r\n\r\n  \t \r\n\v\f\r\n" + longLine + "\r\n\"b\",\"\x83\x5C\",\r\n\r\n");
    EXPECT_EQ(ReadLines(), (std::vector<std::string>{"\"a\",", longLine, "\"b\",\"\x83\x5C\","}));
}

TEST_F(UserFile, MissingFileGivesNoLines)
{
    EXPECT_TRUE(ReadLines().empty());
    std::filesystem::create_directory(Path("kavel.dat"));
    EXPECT_TRUE(ReadLines().empty());
}

TEST_F(UserFile, AFailedSaveLeavesTheOldFileAndVersion)
{
    const std::string old = "\"old\",\"" + Sjis("山田") + "\",";
    Write("kavel.dat", old);
    Write("kavel.ini", "[app]\r\nverion=2\r\n");
    UserList users;
    for (int i = 0; i < 2000; ++i)
        users.push_back(std::make_unique<UserRecord>(
            std::array<std::string_view, kUserTextCount>{"code", std::string_view(Sjis("名前"))}, 1));

    try {
        test::ScopedFileSizeLimit limit(4096);
        WriteUserFile(users);
        FAIL() << "the save should fail midway";
    } catch (const FileError& error) {
        EXPECT_EQ(error.path(), Path("kavel.dat"));
    }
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
    EXPECT_THROW(WriteUserFile(People({UserRecord()})), FileError);
    EXPECT_EQ(Read("kavel.dat"), "\"old\",");
}

TEST_F(UserFile, FormatVersionDefaultsToZero)
{
    EXPECT_EQ(ReadFormatVersion(), 0);
    Write("kavel.ini", "[app]\r\nverion=21\r\n");
    EXPECT_EQ(ReadFormatVersion(), 21);
}

TEST_F(UserFile, FirstRunWritesTheDefaultSettingsOnce)
{
    RunFirstRunSetup();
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

    Write("kavel.ini", "[app]\r\nrun=1\r\nverion=21\r\n[list]\r\ntitle1=x,0,1,50\r\n");
    RunFirstRunSetup();
    EXPECT_EQ(Read("kavel.ini"), "[app]\r\nrun=1\r\nverion=21\r\n[list]\r\ntitle1=x,0,1,50\r\n");
}

}  // namespace
}  // namespace kavel

namespace kavel {
namespace {

TEST_F(UserFile, GroupsOfTheTreeEndAtTheFirstMissingName)
{
    Write("kavel.ini", "[tree]\r\nname1=a\r\ncode1=c1\r\nurl1=u1\r\nmemo1=m1\r\nname2=b\r\ncode3=c3\r\nname4=d\r\n");
    const std::vector<GroupRecord> groups = ReadTreeGroups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0], (GroupRecord{"a", "c1", "m1", "u1"}));
    EXPECT_EQ(groups[1], (GroupRecord{"b", "", "", ""}));
    EXPECT_EQ(ReadTreeKey("code", 3), "c3");
}

}  // namespace
}  // namespace kavel
