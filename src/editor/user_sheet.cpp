/*
 * Shows a tabbed modal dialog whose three pages are built only when first shown, each inside a
 * placeholder slot widget made up front. Add mode is decided by comparing the caption with
 * kAddCaption. Each built page's modifiedChanged signal runs UpdateApplyButton, which enables
 * Apply while any built page is marked modified. OK and Apply both go through ApplyPages, which
 * gathers what the built pages contribute into one PersonPages, hands it to the basic page's
 * ApplyUser and clears every mark on success. After a successful Apply in add mode,
 * StartNextPerson takes a fresh code from the document and tells each built page to start over.
 */
#include "editor/user_sheet.h"

#include "document/kavel_doc.h"
#include "editor/user_page1.h"
#include "editor/user_page2.h"
#include "editor/user_page3.h"
#include "editor/user_sheet_controls.h"
#include "platform/file_error.h"
#include "platform/gui/dialog_frame.h"
#include "platform/gui/dialogs.h"
#include "window_rules/user_form.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kavel {

namespace {

const char* const kAddCaption = "ユーザの追加";
const char* const kTabTexts[] = {"基本情報", "メモ情報", "ショートカット情報"};

using namespace id::user_sheet;

}  // namespace

UserSheetPage::UserSheetPage(CUserSheet& sheet) : m_sheet(sheet) {}

void UserSheetPage::SetModified(bool modified)
{
    // Returning early means the signal fires only on a real change; each signal makes
    // UpdateApplyButton scan every page.
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit modifiedChanged();
}

CUserSheet::CUserSheet(CKavelDoc& doc, const QString& caption, UserSheetSetup setup, QWidget* parent)
    : QDialog(parent, kDialogFrame),
      m_doc(doc),
      m_setup(std::move(setup)),
      m_addMode(caption == QString::fromUtf8(kAddCaption)),
      m_tabs(new QTabWidget),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply))
{
    setWindowTitle(caption);
    // All three tabs exist with their labels from the start; m_slots and kTabTexts both have three
    // entries.
    for (std::size_t page = 0; page < m_slots.size(); ++page) {
        m_slots[page] = new QWidget;
        new QVBoxLayout(m_slots[page]);
        // With no margins, the page later added to this layout fills its tab.
        m_slots[page]->layout()->setContentsMargins(0, 0, 0, 0);
        m_tabs->addTab(m_slots[page], QString::fromUtf8(kTabTexts[page]));
    }
    // Each button's object name is its control number from user_sheet_controls.h, so the button
    // can be found by that number.
    m_buttons->button(QDialogButtonBox::Ok)->setObjectName(QString::number(kOkButton));
    m_buttons->button(QDialogButtonBox::Cancel)->setObjectName(QString::number(kCancelButton));
    m_buttons->button(QDialogButtonBox::Apply)->setObjectName(QString::number(kApplyButton));
    m_buttons->button(QDialogButtonBox::Apply)->setText("適用(&A)");
    // OK and Cancel go through the overridden accept and reject, so storing and the basic page's
    // cancel handling always run.
    connect(m_buttons, &QDialogButtonBox::accepted, this, &CUserSheet::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &CUserSheet::reject);
    connect(m_buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, &CUserSheet::OnApplyNow);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(m_buttons);
    // As wide as its widest page from the start, so the sheet keeps its
    // width when a page is first shown, and an address fits its box.
    constexpr int kWidthInCharacters = 64;
    m_tabs->setMinimumWidth(fontMetrics().averageCharWidth() * kWidthInCharacters);
    KeepDialogSize(*this);

    // The basic page is built before anything else, so m_basicPage is never null when ApplyPages
    // or reject use it.
    ShowPage(kBasicPage);
    // This is connected after the first tab has become current, so only later tab changes build a
    // page and move the focus into it.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int page) {
        ShowPage(page);
        // A page chosen by its tab takes the keys at its first field.
        m_pages[static_cast<std::size_t>(page)]->setFocus(Qt::TabFocusReason);
    });
    // A new person starts on the basic page at the name; an edit opens the
    // page shown last.
    if (!m_addMode)
        SetActivePage(ReadUserSheetPage());
    // Covers a page that marked itself modified while being built, before ShowPage connected its
    // signal.
    UpdateApplyButton();
}

CUserSheet::~CUserSheet() = default;

int CUserSheet::GetActiveIndex() const
{
    return m_tabs->currentIndex();
}

void CUserSheet::SetActivePage(int page)
{
    m_tabs->setCurrentIndex(page);
    // This builds the page even when setCurrentIndex emits no currentChanged because the index is
    // already current; when the signal did fire, the page is already built and ShowPage returns at
    // once.
    ShowPage(page);
}

void CUserSheet::ShowPage(int page)
{
    // Indexes out of range and pages already built are ignored, so each page is created at most
    // once.
    if (page < 0 || page >= static_cast<int>(m_pages.size()) || m_pages[static_cast<std::size_t>(page)] != nullptr)
        return;
    UserSheetPage* created = nullptr;
    switch (page) {
    case kBasicPage: created = m_basicPage = new CUserPage1(*this); break;
    case kMemoPage: created = new CUserPage3(*this); break;
    // Every index other than the basic and memo pages, which here is only kShortcutPage, gets a
    // CUserPage2.
    default: created = new CUserPage2(*this); break;
    }
    m_pages[static_cast<std::size_t>(page)] = created;
    // Adding the page to the slot's layout gives it the slot as its Qt parent, and the slot owns
    // it from then on.
    m_slots[static_cast<std::size_t>(page)]->layout()->addWidget(created);
    // Only the basic page takes the focus when it is built; the other pages get it from the
    // currentChanged handler.
    if (page == kBasicPage)
        created->setFocus();
    connect(created, &UserSheetPage::modifiedChanged, this, &CUserSheet::UpdateApplyButton);
}

bool CUserSheet::ApplyPages()
{
    // Pages never shown contribute nothing, and the others add their parts in tab order.
    PersonPages pages;
    for (const UserSheetPage* created : m_pages)
        if (created != nullptr)
            created->AddTo(pages);
    try {
        // Only FileError is caught here; any other exception leaves the sheet and propagates to
        // the caller.
        m_basicPage->ApplyUser(std::move(pages));
    } catch (const FileError& error) {
        // Nothing was stored: the user may try again or cancel.
        ShowFileError(this, error);
        return false;
    }
    // Marks are cleared only after a successful store, and each cleared mark signals
    // UpdateApplyButton, which disables Apply.
    for (UserSheetPage* created : m_pages)
        if (created != nullptr)
            created->SetModified(false);
    return true;
}

void CUserSheet::OnApplyNow()
{
    // In edit mode Apply stays on the same person; in add mode the dialog stays open for the next
    // person.
    if (ApplyPages() && m_addMode)
        StartNextPerson();
}

void CUserSheet::StartNextPerson()
{
    // The new code is set before the pages are reset, because the memo and shortcut pages read
    // m_strCode.
    m_strCode = m_doc.MakeIdentifier();
    for (UserSheetPage* created : m_pages)
        if (created != nullptr)
            created->OnNextPerson();
}

void CUserSheet::accept()
{
    // When storing fails, the dialog stays open with the failure shown.
    if (ApplyPages())
        QDialog::accept();
}

void CUserSheet::reject()
{
    // The basic page is told of the cancel before the dialog closes.
    m_basicPage->OnCancel();
    QDialog::reject();
}

void CUserSheet::UpdateApplyButton()
{
    bool modified = false;
    for (const UserSheetPage* created : m_pages)
        modified = modified || (created != nullptr && created->IsModified());
    m_buttons->button(QDialogButtonBox::Apply)->setEnabled(modified);
}

}  // namespace kavel
