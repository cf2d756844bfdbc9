#pragma once

// The basic page of the user editor (dialog 148): name and its reading,
// group, age, blood type, sex, mail address, URL, postal address, telephone
// number and the two memo lines. Opening it sets the sheet's code; applying it adds the person
// (add mode) or stores the edited one, with the other pages' memo and
// shortcuts, as one change of the book.

#include "document/document_observer.h"
#include "editor/user_sheet.h"
#include "platform/gui/qt_text.h"

#include <map>
#include <optional>
#include <string>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace kavel {

class ReadingFollower;
class UserRecord;

class CUserPage1 : public UserSheetPage {
    Q_OBJECT

public:
    explicit CUserPage1(CUserSheet& sheet);

    void OnCancel();
    // Adds or stores the person of the form with `pages`. Raises FileError
    // when the change cannot be saved; nothing is stored then.
    void ApplyUser(PersonPages pages);
    void BuildLabels();
    // Remembers the page showing as [user] page.
    void SaveActivePage();
    void OnFieldChanged();

public slots:
    // Shows `reading` greyed in the empty reading box as what the name
    // probably reads; it is stored only once the user takes it.
    void SetSuggestedReading(const QString& reading);

signals:
    // The user changed the name and the reading box is empty.
    void readingSuggestionWanted(const QString& name);

private:
    void CreateControls();
    void OnInitDialog();
    void ShowPerson(const UserRecord& person);
    void SetField(int control, std::string_view bytes);
    // The bytes of an edit or combo box: the original ones while the text is
    // the one first shown.
    std::string FieldBytes(int control) const;
    std::string GroupNameBytes() const;
    UserRecord ReadForm(const std::string& code) const;
    void ResetForm();

    QLineEdit* Edit(int control) const;
    QComboBox* Combo(int control) const;
    QRadioButton* Radio(int control) const;

    bool m_bAddMode;
    ReadingFollower* m_readingFollower = nullptr;
    std::optional<PersonId> m_pUser;
    std::map<int, ShownBytes> m_shown;
};

}  // namespace kavel
