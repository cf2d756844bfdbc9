/*
 * Fills the reading box from what the input method composes while the name is typed, and shows a
 * suggested reading as placeholder text with a button to take it. The object filters events on
 * both boxes: input method events on the name box feed m_capture while it is following, and Down
 * in the reading box takes the suggestion. Editing the reading by hand stops the following, and
 * clearing the name can start it again. suggestionWanted is emitted for a non-empty name whose
 * reading box is empty.
 */
#include "editor/reading_follower.h"

#include <QAction>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QValidator>

namespace kavel {

ReadingFollower::ReadingFollower(QLineEdit& name, QLineEdit& reading, QObject* parent)
    : QObject(parent),
      m_name(name),
      m_reading(reading),
      m_take(new QAction(reading.style()->standardIcon(QStyle::SP_ArrowDown), "↓", &reading))
{
    m_take->setToolTip("ふりがなの候補を使う (↓)");
    // Hidden once added: the box's button follows the changes of its action.
    m_reading.addAction(m_take, QLineEdit::TrailingPosition);
    m_take->setVisible(false);
    m_name.installEventFilter(this);
    m_reading.installEventFilter(this);
    connect(&m_name, &QLineEdit::textEdited, this, &ReadingFollower::OnNameEdited);
    connect(&m_reading, &QLineEdit::textEdited, this, &ReadingFollower::OnReadingEdited);
    connect(m_take, &QAction::triggered, this, &ReadingFollower::TakeSuggestion);
}

void ReadingFollower::Restart()
{
    m_capture.Clear();
    // It follows only when both boxes start empty, so a reading already present is never
    // overwritten.
    m_following = m_name.text().isEmpty() && m_reading.text().isEmpty();
    SetSuggestion({});
}

void ReadingFollower::SetSuggestion(const QString& reading)
{
    m_reading.setPlaceholderText(reading);
    // The button shows only when there is a suggestion and the reading box is empty.
    m_take->setVisible(!reading.isEmpty() && m_reading.text().isEmpty());
}

bool ReadingFollower::eventFilter(QObject* watched, QEvent* event)
{
    // The event is not consumed here, so the name box still handles the composition itself.
    if (watched == &m_name && event->type() == QEvent::InputMethod && m_following) {
        const auto& typed = static_cast<const QInputMethodEvent&>(*event);
        m_capture.OnInputMethod(typed.commitString().toStdU32String(), typed.preeditString().toStdU32String());
        ShowCaptured();
    } else if (watched == &m_reading && event->type() == QEvent::KeyPress
               && static_cast<const QKeyEvent&>(*event).key() == Qt::Key_Down && m_take->isVisible()) {
        TakeSuggestion();
        // Down is consumed once it has taken the suggestion.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void ReadingFollower::OnNameEdited(const QString& name)
{
    if (name.isEmpty()) {
        // A name typed again from nothing brings its own reading.
        if (m_following || m_reading.text().isEmpty()) {
            m_capture.Clear();
            m_reading.clear();
            m_following = true;
        }
    }
    if (m_reading.text().isEmpty()) {
        SetSuggestion({});
        if (!name.isEmpty())
            emit suggestionWanted(name);
    }
}

void ReadingFollower::OnReadingEdited(const QString& reading)
{
    // Any edit made by hand stops the reading from following the name.
    m_following = false;
    m_take->setVisible(reading.isEmpty() && !m_reading.placeholderText().isEmpty());
}

void ReadingFollower::ShowCaptured()
{
    QString reading = QString::fromStdU32String(m_capture.Reading());
    // What the box shows is what it stores: characters Shift_JIS cannot
    // hold (ゔ, ヷ) stay out, as when typed.
    int cursor = static_cast<int>(reading.size());
    if (const QValidator* validator = m_reading.validator())
        validator->validate(reading, cursor);
    // An unchanged reading is not set again, which leaves the button as it is.
    if (reading == m_reading.text())
        return;
    m_reading.setText(reading);
    m_take->setVisible(false);
}

void ReadingFollower::TakeSuggestion()
{
    const QString suggestion = m_reading.placeholderText();
    m_take->setVisible(false);
    m_following = false;
    m_reading.insert(suggestion);
}

}  // namespace kavel
