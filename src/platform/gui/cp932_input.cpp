#include "platform/gui/cp932_input.h"

#include "platform/cp932.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QToolTip>

#include <optional>
#include <vector>

namespace kavel {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// What a text becomes to fit a box: the characters CP932 cannot hold taken
// out, then, while it is longer than the limit, the characters just before
// the cursor (the end of what was typed or pasted), so the text keeps the
// leading bytes of an insertion. Never splits a character.
struct FittedText {
    QString text;
    int cursor = 0;
    QString unheld;    // the characters taken out, in order
    bool fits = true;  // false when even without the insertion it is too long
};

// The CP932 bytes of one character; nothing when CP932 cannot hold it.
// U+FFFD counts as the two bytes it most likely stood for.
std::optional<std::size_t> BytesOf(char32_t character)
{
    if (character == kReplacement)
        return 2;
    const cp932::Encoded encoded = cp932::FromUtf8(QString::fromUcs4(&character, 1).toStdString());
    if (!encoded.unrepresentable.empty())
        return std::nullopt;
    return encoded.bytes.size();
}

FittedText Fit(const QString& text, int cursor, int maxBytes)
{
    FittedText fitted;
    fitted.cursor = cursor;
    struct Kept {
        QString character;
        std::size_t bytes;
    };
    std::vector<Kept> kept;
    std::size_t total = 0;
    int cursorInKept = 0;  // characters before the cursor
    for (int index = 0; index < text.size();) {
        const int length = text.at(index).isHighSurrogate() && index + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(index, length);
        const char32_t code = character.toUcs4().value(0);
        const std::optional<std::size_t> bytes = BytesOf(code);
        if (bytes) {
            kept.push_back({character, *bytes});
            total += *bytes;
            if (index < cursor)
                ++cursorInKept;
        } else {
            fitted.unheld += character;
            if (index < cursor)
                fitted.cursor -= length;
        }
        index += length;
    }
    if (maxBytes > 0) {
        while (total > static_cast<std::size_t>(maxBytes)) {
            if (cursorInKept == 0) {
                fitted.fits = false;
                return fitted;
            }
            --cursorInKept;
            const Kept& removed = kept[static_cast<std::size_t>(cursorInKept)];
            total -= removed.bytes;
            fitted.cursor -= static_cast<int>(removed.character.size());
            kept.erase(kept.begin() + cursorInKept);
        }
    }
    for (const Kept& character : kept)
        fitted.text += character.character;
    return fitted;
}

// Tells beside `box` which characters were left out.
void NoteUnheld(QWidget* box, const QString& unheld)
{
    if (box == nullptr)
        return;
    QToolTip::showText(box->mapToGlobal(QPoint(0, box->height())),
                       QString("Shift_JIS で表せない文字を除きました：%1").arg(unheld), box);
}

}  // namespace

Cp932Validator::Cp932Validator(int maxBytes, QObject* parent) : QValidator(parent), m_maxBytes(maxBytes) {}

QValidator::State Cp932Validator::validate(QString& input, int& pos) const
{
    FittedText fitted = Fit(input, pos, m_maxBytes);
    if (!fitted.fits)
        return Invalid;
    if (!fitted.unheld.isEmpty())
        NoteUnheld(qobject_cast<QWidget*>(parent()), fitted.unheld);
    input = std::move(fitted.text);
    pos = fitted.cursor;
    return Acceptable;
}

void LimitToCp932(QLineEdit* edit, int maxBytes)
{
    edit->setValidator(new Cp932Validator(maxBytes, edit));
}

void KeepToCp932(QPlainTextEdit* edit)
{
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit] {
        const QString text = edit->toPlainText();
        const FittedText fitted = Fit(text, edit->textCursor().position(), 0);
        if (fitted.unheld.isEmpty())
            return;
        edit->setPlainText(fitted.text);
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(fitted.cursor);
        edit->setTextCursor(cursor);
        NoteUnheld(edit, fitted.unheld);
    });
}

}  // namespace kavel
