#pragma once

// The right-hand pane: the user list under a box that filters it as the user
// types. Ctrl+K anywhere in the window, or "/" in the list, puts the focus
// into the box; Escape there empties it and goes back to the list.

#include <QWidget>

class QLineEdit;

namespace kavel {

class CKavelDoc;
class CRightView;
class PaneHost;

class CListPane : public QWidget {
    Q_OBJECT

public:
    CListPane(CKavelDoc& doc, PaneHost& host, QWidget* parent = nullptr);

    CRightView* list() const { return m_list; }
    QLineEdit* filterBox() const { return m_filterBox; }
    // Puts the focus into the filter box with its text selected.
    void FocusFilterBox();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_filterBox;
    CRightView* m_list;
};

}  // namespace kavel
