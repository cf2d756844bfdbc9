/*
 * Shows a CP932 description in a word-wrapping plain-text editor. The original bytes stay in
 * m_text, while the widget gets a converted copy with LF line ends and over-long lines cut.
 */
#include "views/low_view.h"

#include "platform/cp932.h"
#include "platform/gui/qt_text.h"

namespace kavel {

namespace {

constexpr std::size_t kMaxShownLineBytes = 4096;

// `cp932` with LF line ends, every line cut to kMaxShownLineBytes between
// characters.
QString ShownText(std::string_view cp932)
{
    QString shown;
    // The loop also runs when start equals the size. For "a\r\nb" it yields "a", then an LF, then
    // "b"; empty input gives empty text.
    for (std::size_t start = 0; start <= cp932.size();) {
        std::size_t end = cp932.find('\n', start);
        if (end == std::string_view::npos)
            end = cp932.size();
        std::string_view line = cp932.substr(start, end - start);
        // A CR is removed only before an LF, so a lone CR at the very end stays.
        if (end < cp932.size() && line.ends_with('\r'))
            line.remove_suffix(1);  // CR LF ends the line
        const std::string_view kept = cp932::CharacterPrefix(line, kMaxShownLineBytes);
        shown += ToQString(kept);
        if (kept.size() < line.size())
            shown += QChar(0x2026);
        if (end < cp932.size())
            shown += '\n';
        start = end + 1;
    }
    return shown;
}

}  // namespace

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
    setPlainText(ShownText(cp932));
}

}  // namespace kavel
