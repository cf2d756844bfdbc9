#include "platform/gui/cp932_input.h"

#include "platform/cp932.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

#include <algorithm>
#include <memory>
#include <optional>

namespace kavel {

namespace {

// The bytes CP932 needs for `text`, U+FFFD counted as the two bytes it most
// likely stood for; nothing when a character cannot be stored.
std::optional<std::size_t> Cp932Length(const QString& text)
{
    const cp932::Encoded encoded = cp932::FromUtf8(text.toStdString());
    const auto isReplacement = [](char32_t ch) { return ch == 0xFFFD; };
    if (!std::all_of(encoded.unrepresentable.begin(), encoded.unrepresentable.end(), isReplacement))
        return std::nullopt;
    return encoded.bytes.size() + 2 * encoded.unrepresentable.size();
}

}  // namespace

Cp932Validator::Cp932Validator(int maxBytes, QObject* parent) : QValidator(parent), m_maxBytes(maxBytes) {}

QValidator::State Cp932Validator::validate(QString& input, int&) const
{
    const std::optional<std::size_t> length = Cp932Length(input);
    if (!length || (m_maxBytes > 0 && *length > static_cast<std::size_t>(m_maxBytes)))
        return Invalid;
    return Acceptable;
}

void LimitToCp932(QLineEdit* edit, int maxBytes)
{
    edit->setValidator(new Cp932Validator(maxBytes, edit));
}

void KeepToCp932(QPlainTextEdit* edit)
{
    auto accepted = std::make_shared<QString>(edit->toPlainText());
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, accepted] {
        const QString text = edit->toPlainText();
        if (text == *accepted)
            return;
        if (Cp932Length(text)) {
            *accepted = text;
            return;
        }
        const int position = std::min(edit->textCursor().position(), static_cast<int>(accepted->size()));
        edit->setPlainText(*accepted);
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(position);
        edit->setTextCursor(cursor);
    });
}

}  // namespace kavel
