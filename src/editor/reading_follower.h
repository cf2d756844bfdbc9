#pragma once

// Keeps the basic page's reading box with the name box. While the name is
// typed through an input method, the reading box follows the kana it
// composes, until the user edits the reading by hand. A reading suggested
// for the name shows greyed in the empty box and is taken only when the user
// takes it (the Down key in the box, or the box's button), as an edit of the
// box.

#include "window_rules/reading_capture.h"

#include <QObject>
#include <QString>

class QAction;
class QLineEdit;

namespace kavel {

class ReadingFollower : public QObject {
    Q_OBJECT

public:
    ReadingFollower(QLineEdit& name, QLineEdit& reading, QObject* parent);

    // Starts again from what the boxes hold: the reading follows when both
    // are empty. No suggestion shows.
    void Restart();
    // Shows `reading` as the suggestion while the reading box is empty; an
    // empty text shows none.
    void SetSuggestion(const QString& reading);

signals:
    // The user changed the name while the reading box is empty: a
    // suggestion for `name` is welcome.
    void suggestionWanted(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnNameEdited(const QString& name);
    void OnReadingEdited(const QString& reading);
    void ShowCaptured();
    void TakeSuggestion();

    QLineEdit& m_name;
    QLineEdit& m_reading;
    QAction* m_take;
    ReadingCapture m_capture;
    bool m_following = false;
};

}  // namespace kavel
