/*
 * Checks ExportFormatOf, which chooses an export format from a file name and the filter the user
 * picked. Only the last extension of the last path part counts, compared without case: csv gives
 * Csv and vcf gives a vCard. Any other name gives the fallback passed in. The picked filter only
 * chooses between the two vCard versions.
 */
#include "export/export_format.h"

#include <gtest/gtest.h>

namespace kavel {
namespace {

TEST(ExportFormat, FollowsTheLowerCasedExtension)
{
    // "a.csv.htm" gives Page because htm comes last, and "dir.csv/a" gives Page because the
    // folder's extension does not count.
    const std::pair<const char*, ExportFormat> cases[] = {
        {"a.csv", ExportFormat::Csv},       {"a.CSV", ExportFormat::Csv},       {"a.Csv", ExportFormat::Csv},
        {"a.txt", ExportFormat::Page},      {"a.html", ExportFormat::Page},     {"a.htm", ExportFormat::Page},
        {"a", ExportFormat::Page},          {"a.csv.htm", ExportFormat::Page},  {"dir.csv/a", ExportFormat::Page},
        {"a.vcf", ExportFormat::VCard30},   {"a.VCF", ExportFormat::VCard30},   {"a.vcf.csv", ExportFormat::Csv},
        {"dir.vcf/a", ExportFormat::Page},
    };
    for (const auto& [name, format] : cases)
        EXPECT_EQ(ExportFormatOf(name, ExportFormat::Page), format) << name;
}

TEST(ExportFormat, OnlyTheVCardVersionFollowsThePickedFilter)
{
    struct Case {
        const char* name;
        ExportFormat picked;
        ExportFormat format;
    };
    // A .vcf name takes VCard40 or VCard30 when that one was picked, and VCard30 for any other
    // pick; other names ignore the pick.
    const Case cases[] = {
        {"a.vcf", ExportFormat::VCard40, ExportFormat::VCard40}, {"a.vcf", ExportFormat::VCard30, ExportFormat::VCard30},
        {"a.vcf", ExportFormat::Csv, ExportFormat::VCard30},     {"a.htm", ExportFormat::VCard40, ExportFormat::Page},
        {"a.csv", ExportFormat::VCard40, ExportFormat::Csv},     {"a.vcf", ExportFormat::Page, ExportFormat::VCard30},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExportFormatOf(c.name, c.picked), c.format) << c.name << " " << static_cast<int>(c.picked);
}

}  // namespace
}  // namespace kavel
