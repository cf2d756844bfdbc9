/*
 * Checks CsvField and WriteCsv: how single cells are quoted, that a written file reads back cell
 * for cell through Python's csv reader, what an empty table gives, how progress positions advance,
 * and that a failed write throws FileError and leaves the folder as it was. Each test builds a
 * FixedTable, writes into a TempFolder and reads the bytes back with ReadBytes. RecordedProgress
 * keeps every SetPos value so the whole sequence can be compared. Texts are CP932 bytes made with
 * Sjis, so files are compared byte for byte.
 */
#include "export/csv_writer.h"

#include "platform/file_error.h"
#include "support/temp_folder.h"
#include "table_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

namespace kavel {
namespace {

using test::FixedTable;
using test::ReadBytes;
using test::RecordedProgress;
using test::Sjis;
using test::TempFolder;
using test::WriteBytes;

TEST(CsvWriter, FieldConversions)
{
    // Pairs of cell text and expected field: a field is quoted only when it holds a comma, a
    // double quote or a line break, and each inner quote is doubled, so say "hi" becomes "say
    // ""hi""". Empty text, blanks and markup stay bare.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {" ", " "},
        {"  ", "  "},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"a\",b", "\"\"\"a\"\",b\""},
        {"line\r\nbreak", "\"line\r\nbreak\""},
        {"<script>", "<script>"},
        // The trail byte 0x5C of 表, ソ and 能 passes unchanged.
        {Sjis("表ソ能"), Sjis("表ソ能")},
    };
    // The input text is streamed after the check so that a failing case names itself.
    for (const auto& [text, csv] : cases)
        EXPECT_EQ(CsvField(text), csv) << text;
}

// Python's csv module, an independent reader, gets back exactly the cells.
TEST(CsvWriter, CsvReadsBackCellForCell)
{
    const std::vector<std::string> titles = {Sjis("名前"), "memo"};
    // The rows hold a comma, quotes, empty cells and an embedded CRLF; the last row of two empty
    // cells must still read back as two cells.
    const std::vector<std::vector<std::string>> rows = {
        {"a,b", "say \"hi\""}, {"\"a\",b", ""}, {Sjis("表示"), "two\r\nlines"}, {"", ""}};
    TempFolder folder;
    RecordedProgress progress;
    WriteCsv(FixedTable(titles, rows), folder.File("list.csv"), progress);

    // The script opens the file as cp932 with newline='' so that breaks inside quoted cells
    // survive. It joins each row's cells with 0x1F and prints the CP932 bytes as lowercase hex,
    // one row per line, so the console encoding cannot change the comparison.
    const std::string script =
        "import csv,sys\n"
        "with open(sys.argv[1], encoding='cp932', newline='') as f:\n"
        "    for row in csv.reader(f):\n"
        "        sys.stdout.write('\\x1f'.join(row).encode('cp932').hex() + '\\n')\n";
    WriteBytes(folder.File("read.py"), script);
    const std::string command = "python3 " + folder.File("read.py") + " " + folder.File("list.csv");
    // The command runs through the shell and needs python3 on the PATH.
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    while (const std::size_t count = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, count);
    // A nonzero exit means the script failed, for example on a parse error; its output is shown.
    ASSERT_EQ(::pclose(pipe), 0) << output;

    std::string expected;
    // Builds the same form as the script from the source cells: cells joined by 0x1F, each byte as
    // two lowercase hex digits with the high nibble first, so the byte 0x2C gives "2c".
    const auto addLine = [&](const std::vector<std::string>& cells) {
        std::string joined;
        for (std::size_t i = 0; i < cells.size(); ++i)
            joined += (i > 0 ? "\x1f" : "") + cells[i];
        static const char* digits = "0123456789abcdef";
        for (const unsigned char byte : joined) {
            expected += digits[byte >> 4];
            expected += digits[byte & 15];
        }
        expected += '\n';
    };
    // The titles come first because WriteCsv writes them as the first record.
    addLine(titles);
    for (const auto& row : rows)
        addLine(row);
    EXPECT_EQ(output, expected);
    // 16 bytes are 名前 as four CP932 bytes, ",memo\r\n" as seven and "a,b" in quotes as five, so
    // this shows an unquoted header and records ending in CRLF.
    EXPECT_EQ(ReadBytes(folder.File("list.csv")).substr(0, 16), Sjis("名前") + ",memo\r\n\"a,b\"");
}

TEST(CsvWriter, EmptyListWritesOnlyTheHeader)
{
    const FixedTable table({"A", "B,C"}, {});
    TempFolder folder;
    RecordedProgress progress;
    WriteCsv(table, folder.File("e.csv"), progress);
    // The title holding a comma is quoted like any cell.
    EXPECT_EQ(ReadBytes(folder.File("e.csv")), "A,\"B,C\"\r\n");
    // With no rows the progress gets a single 100 and no 0.
    EXPECT_EQ(progress.positions, std::vector<int>{100});
}

TEST(CsvWriter, ProgressStepsByTensThroughTheRows)
{
    const FixedTable table({"A"}, std::vector<std::vector<std::string>>(40, {"x"}));
    TempFolder folder;
    RecordedProgress progress;
    WriteCsv(table, folder.File("p.csv"), progress);
    // 40 rows give eleven positions, from 0 to 100 in steps of ten.
    EXPECT_EQ(progress.positions, (std::vector<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
}

TEST(CsvWriter, FileThatCannotBeWrittenIsReportedAndKept)
{
    const FixedTable table({"A"}, {{"x"}});
    TempFolder folder;
    const std::string readOnly = folder.File("old.csv");
    WriteBytes(readOnly, "old");
    ::chmod(readOnly.c_str(), 0444);
    // A path inside a folder that does not exist.
    const std::string missingFolder = folder.File("none/list.csv");
    for (const std::string& path : {readOnly, missingFolder}) {
        SCOPED_TRACE(path);
        RecordedProgress progress;
        try {
            WriteCsv(table, path, progress);
            ADD_FAILURE() << "no error";
        } catch (const FileError& error) {
            // The error carries the path that was asked for.
            EXPECT_EQ(error.path(), path);
        }
        // Progress may stop anywhere, but it must not have reached 100, which marks a finished
        // write.
        EXPECT_TRUE(progress.positions.empty() || progress.positions.back() != 100);
    }
    EXPECT_EQ(ReadBytes(readOnly), "old");
    // No partial or temporary file is left beside the old one.
    EXPECT_EQ(test::NamesIn(folder.path()), std::vector<std::string>{"old.csv"});
}

}  // namespace
}  // namespace kavel
