#pragma once

// The memo page of the user editor (dialog 153): the free memo of the person
// whose code the sheet holds, kept in data/<code>.dat.

#include "editor/user_sheet.h"

#include <string>

class QPlainTextEdit;

namespace kavel {

class CUserPage3 : public UserSheetPage {
    Q_OBJECT

public:
    explicit CUserPage3(CUserSheet& sheet);

    void AddTo(PersonPages& pages) const override;
    void OnNextPerson() override;
    // Stores the memo under the sheet's code. Raises FileError.

private:
    void OnInitDialog();
    void ShowMemo(std::string boxText);
    // The memo box's text as CP932 with CR LF line breaks.
    std::string BoxText() const;

    QPlainTextEdit* m_memo;
    // The text loaded and its lines as the box shows them, so an unchanged
    // memo is stored with its own bytes.
    std::string m_loaded;
    QString m_loadedShown;
    bool m_showing = false;
};

}  // namespace kavel
