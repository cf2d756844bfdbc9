#pragma once

// The font of both programs' windows: the desktop's own, unless that is a
// Japanese face whose Latin letters are all one width (a bare session often
// gives IPAGothic), which makes every Latin name and URL look typewritten;
// then an installed proportional Japanese face takes its place.

#include <QString>
#include <QStringList>

#include <optional>

class QApplication;
class QFont;

namespace kavel {

struct UiFontFace {
    QString family;
    bool fixedPitchLatin = false;
    bool japanese = false;
};

// The family to use instead of `desktop`, or nothing to keep the desktop's.
std::optional<QString> ProportionalJapaneseFamily(const UiFontFace& desktop, const QStringList& installedFamilies);

// True when 'i' and 'M' are equally wide: fontconfig marks such Japanese
// faces "dual" rather than monospaced, so Qt's own fixed-pitch flag misses
// them.
bool HasFixedPitchLatin(const QFont& font);

// Applies ProportionalJapaneseFamily to the application's default font,
// keeping its size.
void UseProportionalJapaneseFont(QApplication& application);

}  // namespace kavel
