#pragma once

// The user editor: a modal sheet with the basic, memo and shortcut pages, in
// which a person is added ("ユーザの追加") or the selected one is edited
// ("ユーザの編集"). Pages are built the first time they are shown; OK and
// Apply store every page built so far, in tab order.

#include "document/kavel_doc.h"

#include <QDialog>
#include <QWidget>

#include <array>
#include <optional>
#include <string>
#include <vector>

class QDialogButtonBox;
class QTabWidget;

namespace kavel {

class CUserPage1;
class CUserPage2;
class CUserPage3;
class CUserSheet;

// What the editor needs of the window that opens it.
struct UserSheetSetup {
    std::vector<std::string> groupNames;  // the tree's groups in display order (CP932)
    std::string selectedGroupName;        // the tree's selected item: a group, or "全体"
    std::optional<PersonId> person;       // the person edited (edit mode)
};

// A page of the sheet. Its modified mark enables the sheet's Apply button.
class UserSheetPage : public QWidget {
    Q_OBJECT

public:
    explicit UserSheetPage(CUserSheet& sheet);

    // Puts what the page holds into the change the sheet stores with the
    // person; the basic page, which holds the person, puts nothing.
    virtual void AddTo(PersonPages& /*pages*/) const {}
    // After an Apply in add mode: the sheet's code now names the next
    // person, who starts without the previous one's texts.
    virtual void OnNextPerson() {}

    void SetModified(bool modified = true);
    bool IsModified() const { return m_modified; }

signals:
    void modifiedChanged();

protected:
    CUserSheet& m_sheet;

private:
    bool m_modified = false;
};

class CUserSheet : public QDialog {
    Q_OBJECT

public:
    enum Page { kBasicPage = 0, kMemoPage = 1, kShortcutPage = 2 };

    CUserSheet(CKavelDoc& doc, const QString& caption, UserSheetSetup setup, QWidget* parent = nullptr);
    ~CUserSheet() override;

    CKavelDoc& Doc() const { return m_doc; }
    const UserSheetSetup& Setup() const { return m_setup; }
    bool IsAddMode() const { return m_addMode; }
    // The index of the page showing.
    int GetActiveIndex() const;
    void SetActivePage(int page);
    // Null until the page was first shown.
    UserSheetPage* CreatedPage(int page) const { return m_pages[static_cast<std::size_t>(page)]; }

    // The code of the person being added or edited: set by the basic page,
    // read by the memo and shortcut pages.
    std::string m_strCode;

    void accept() override;
    void reject() override;

private:
    void ShowPage(int page);
    // Stores the person with every page built so far as one change; false,
    // with the failure shown, when it could not be saved.
    bool ApplyPages();
    void OnApplyNow();
    void StartNextPerson();
    void UpdateApplyButton();

    CKavelDoc& m_doc;
    UserSheetSetup m_setup;
    bool m_addMode;
    QTabWidget* m_tabs;
    QDialogButtonBox* m_buttons;
    std::array<QWidget*, 3> m_slots{};
    std::array<UserSheetPage*, 3> m_pages{};
    CUserPage1* m_basicPage = nullptr;
};

}  // namespace kavel
