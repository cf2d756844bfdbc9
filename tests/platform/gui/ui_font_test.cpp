/*
 * Checks how a proportional Japanese UI family is picked. A parameterised table feeds the
 * desktop's face and the installed families to ProportionalJapaneseFamily and compares the
 * returned family, or nullopt, with the row's expectation. A second test runs HasFixedPitchLatin
 * on the real IPA faces.
 */
#include "platform/gui/ui_font.h"

#include <QFont>
#include <QFontDatabase>
#include <gtest/gtest.h>

#include <ostream>

namespace kavel {
namespace {

// A nullopt expected means the desktop's face is kept. The name is both what a failing row prints
// and the suffix of its generated test name.
struct FontCase {
    const char* name;
    UiFontFace desktop;
    QStringList installed;
    std::optional<QString> expected;
};

void PrintTo(const FontCase& fontCase, std::ostream* out)
{
    *out << fontCase.name;
}

class UiFontChoice : public ::testing::TestWithParam<FontCase> {};

TEST_P(UiFontChoice, ReplacesOnlyAFixedPitchJapaneseFace)
{
    // Only the rows whose face has both flags set expect a family; every other row expects
    // nullopt, whatever is installed.
    EXPECT_EQ(ProportionalJapaneseFamily(GetParam().desktop, GetParam().installed), GetParam().expected);
}

const QStringList kIpaFonts = {"DejaVu Sans", "IPAGothic", "IPAPGothic"};

// Noto Sans CJK JP is expected only where IPAPGothic is not installed. Installed names match in
// any case, but the result keeps the function's own spelling. The last argument names each test
// after its row.
INSTANTIATE_TEST_SUITE_P(
    Desktops, UiFontChoice,
    ::testing::Values(
        FontCase{"FixedPitchJapaneseGetsIPAPGothic", {"IPAGothic", true, true}, kIpaFonts, QString("IPAPGothic")},
        FontCase{"NotoWhereIPAPGothicIsMissing", {"IPAGothic", true, true}, {"IPAGothic", "Noto Sans CJK JP"},
                 QString("Noto Sans CJK JP")},
        FontCase{"InstalledNamesMatchInAnyCase", {"IPAGothic", true, true}, {"ipapgothic"}, QString("IPAPGothic")},
        FontCase{"NoProportionalFaceKeepsTheDesktops", {"IPAGothic", true, true}, {"IPAGothic"}, std::nullopt},
        FontCase{"ProportionalDesktopFaceStays", {"Noto Sans CJK JP", false, true}, kIpaFonts, std::nullopt},
        FontCase{"FixedPitchLatinFaceStays", {"DejaVu Sans Mono", true, false}, kIpaFonts, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// fontconfig calls IPAGothic "dual" width, not monospaced; the measure must
// still see its Latin letters as one width.
TEST(UiFont, MeasuresLatinPitchOfInstalledJapaneseFaces)
{
    // Without both families, QFont would match some other family and the measure would test that
    // one, so the test skips instead.
    if (!QFontDatabase::hasFamily("IPAGothic") || !QFontDatabase::hasFamily("IPAPGothic"))
        GTEST_SKIP() << "fonts-ipafont-gothic is not installed";
    EXPECT_TRUE(HasFixedPitchLatin(QFont("IPAGothic")));
    EXPECT_FALSE(HasFixedPitchLatin(QFont("IPAPGothic")));
}

}  // namespace
}  // namespace kavel
