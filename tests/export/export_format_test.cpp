#include "export/export_format.h"

#include <gtest/gtest.h>

namespace kavel {
namespace {

TEST(ExportFormat, FollowsTheLowerCasedExtension)
{
    const std::pair<const char*, ExportFormat> cases[] = {
        {"a.csv", ExportFormat::Csv},       {"a.CSV", ExportFormat::Csv},       {"a.Csv", ExportFormat::Csv},
        {"a.txt", ExportFormat::Page},      {"a.html", ExportFormat::Page},     {"a.htm", ExportFormat::Page},
        {"a", ExportFormat::Page},          {"a.csv.htm", ExportFormat::Page},  {"dir.csv/a", ExportFormat::Page},
        {"a.vcf", ExportFormat::VCard},     {"a.VCF", ExportFormat::VCard},     {"a.vcf.csv", ExportFormat::Csv},
        {"dir.vcf/a", ExportFormat::Page},
    };
    for (const auto& [name, format] : cases)
        EXPECT_EQ(ExportFormatOf(name), format) << name;
}

}  // namespace
}  // namespace kavel
