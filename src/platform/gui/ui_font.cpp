/*
 * Swaps the application's default font family when the desktop face is Japanese with equally wide
 * 'i' and 'M'; UseProportionalJapaneseFont measures the face and ProportionalJapaneseFamily picks
 * the replacement.
 */
#include "platform/gui/ui_font.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>

namespace kavel {

namespace {

// Proportional Japanese faces of common Linux desktops, best first.
const char* const kProportionalJapaneseFamilies[] = {
    "IPAPGothic", "Noto Sans CJK JP", "IPAexGothic", "TakaoPGothic", "VL PGothic",
};

}  // namespace

std::optional<QString> ProportionalJapaneseFamily(const UiFontFace& desktop, const QStringList& installedFamilies)
{
    // A proportional or non-Japanese desktop face is kept as it is.
    if (!desktop.fixedPitchLatin || !desktop.japanese)
        return std::nullopt;
    // List order decides: with IPAPGothic and Noto Sans CJK JP both installed, IPAPGothic wins;
    // names match ignoring case.
    for (const char* family : kProportionalJapaneseFamilies)
        if (installedFamilies.contains(QString::fromUtf8(family), Qt::CaseInsensitive))
            return QString::fromUtf8(family);
    return std::nullopt;
}

bool HasFixedPitchLatin(const QFont& font)
{
    const QFontMetricsF metrics(font);
    return metrics.horizontalAdvance(QChar('i')) == metrics.horizontalAdvance(QChar('M'));
}

void UseProportionalJapaneseFont(QApplication& application)
{
    QFont font = QApplication::font();
    // The face Qt actually resolved is judged, not the family asked for.
    const QString family = QFontInfo(font).family();
    const UiFontFace desktop{family, HasFixedPitchLatin(font),
                             QFontDatabase::writingSystems(family).contains(QFontDatabase::Japanese)};
    if (const std::optional<QString> replacement = ProportionalJapaneseFamily(desktop, QFontDatabase::families())) {
        // Only the family changes, so size and style stay.
        font.setFamilies({*replacement});
        application.setFont(font);
    }
}

}  // namespace kavel
