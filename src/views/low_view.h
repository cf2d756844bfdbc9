#pragma once

// The information pane: a description of the selected group or person,
// word-wrapped with a vertical scroll bar. What the user types into it is
// never stored; the next description replaces it.

#include <QPlainTextEdit>

#include <string>

namespace kavel {

class CLowView : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit CLowView(QWidget* parent = nullptr);

    // Replaces the whole text; `cp932` has CR LF line ends. A line longer
    // than the pane could usefully show is shown cut, ending in "…": laying
    // out a line of megabytes would take minutes at every selection.
    void SetText(const std::string& cp932);
    // The text last set, as CP932 bytes.
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
};

}  // namespace kavel
