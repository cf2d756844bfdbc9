#include "views/low_view.h"

#include "platform/gui/qt_text.h"

namespace kavel {

CLowView::CLowView(QWidget* parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
}

void CLowView::SetText(const std::string& cp932)
{
    m_text = cp932;
    QString text = ToQString(cp932);
    text.replace("\r\n", "\n");
    setPlainText(text);
}

}  // namespace kavel
