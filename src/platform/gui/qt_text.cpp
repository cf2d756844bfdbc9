#include "platform/gui/qt_text.h"

#include "platform/cp932.h"

namespace kavel {

QString ToQString(std::string_view cp932)
{
    return QString::fromStdString(cp932::ToUtf8(cp932));
}

}  // namespace kavel
