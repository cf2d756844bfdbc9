/*
 * Checks WriteVCard on a table whose rows stand for people. The file must equal
 * interchange::WriteVCards over the rows' contacts in row order, for both versions. The return
 * value sums the numbers paired with each contact, 2 + 1 = 3.
 */
#include "export/vcard_file_writer.h"

#include "interchange/vcard_writer.h"
#include "support/temp_folder.h"
#include "table_fixture.h"

#include <gtest/gtest.h>

namespace kavel {
namespace {

using test::FixedTable;
using test::ReadBytes;
using test::RecordedProgress;
using test::TempFolder;

TEST(VCardFileWriter, VCardsOfTheRowsPeopleInTheirOrderCountingTheUndecodedFields)
{
    // The shown cells differ from the people, so only the people behind the rows shape the vCards.
    FixedTable table({"A"}, {{"shown only"}, {"x"}});
    table.people = {{{.name = "二郎", .memoPage = "a\nb"}, 2}, {{.name = "太郎", .mail = "t@example.jp"}, 1}};
    const std::vector<interchange::Contact> contacts = {table.people[0].contact, table.people[1].contact};
    for (const auto version : {interchange::VCardVersion::V30, interchange::VCardVersion::V40}) {
        TempFolder folder;
        RecordedProgress progress;
        EXPECT_EQ(WriteVCard(table, folder.File("p.vcf"), version, progress), 3);
        EXPECT_EQ(ReadBytes(folder.File("p.vcf")), interchange::WriteVCards(contacts, version));
        EXPECT_EQ(progress.positions.back(), 100);
    }
}

}  // namespace
}  // namespace kavel
