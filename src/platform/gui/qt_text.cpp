#include "platform/gui/qt_text.h"

#include "platform/cp932.h"

namespace kavel {

QString ToQString(std::string_view cp932)
{
    try {
        return QString::fromStdString(cp932::ToUtf8(cp932));
    } catch (...) {
        // Painting must go on even without a converter: ASCII stays, the rest
        // is shown as U+FFFD.
        QString text;
        text.reserve(static_cast<qsizetype>(cp932.size()));
        for (const unsigned char byte : cp932)
            text += byte < 0x80 ? QChar(byte) : QChar(QChar::ReplacementCharacter);
        return text;
    }
}

std::string FromQString(const QString& text)
{
    return cp932::FromUtf8(text.toStdString()).bytes;
}

QString PathToQString(const std::filesystem::path& path)
{
    return QString::fromStdString(path.native());
}

}  // namespace kavel
