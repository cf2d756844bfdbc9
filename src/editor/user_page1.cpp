/*
 * Builds the basic page of the user editor and fills it from the document's person, or with
 * defaults for a new one. ApplyUser turns the form back into a UserRecord and adds or stores it
 * through the document. SetField remembers each text it sets in m_shown, and FieldBytes and
 * GroupNameBytes convert box texts back through those entries. Only user typing, list picks and
 * radio clicks mark the page modified. A ReadingFollower ties the name box to the reading box and
 * passes suggestion requests and suggestions through this page's signal and slot.
 */
#include "editor/user_page1.h"

#include "document/kavel_doc.h"
#include "document/user_record.h"
#include "editor/reading_follower.h"
#include "platform/cp932.h"
#include "platform/gui/cp932_input.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/ui_guards.h"
#include "window_rules/user_form.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <array>

namespace kavel {

namespace {

using namespace id::basic_page;

// The edit boxes and the texts of the person they show.
struct TextControl {
    int control;
    int label;
    UserText field;
};

// The order here is the order of the grid rows, with the blood type row put in after the age; the
// first entry gets the focus.
constexpr std::array<TextControl, 9> kTextControls = {{
    {kNameEdit, kNameLabel, UserText::Name},
    {kReadingEdit, kReadingLabel, UserText::Reading},
    {kAgeEdit, kAgeLabel, UserText::Age},
    {kMailEdit, kMailLabel, UserText::Mail},
    {kUrlEdit, kUrlLabel, UserText::Url},
    {kAddressEdit, kAddressLabel, UserText::Address},
    {kPhoneEdit, kPhoneLabel, UserText::Phone},
    {kMemo1Edit, kMemo1Label, UserText::Memo1},
    {kMemo2Edit, kMemo2Label, UserText::Memo2},
}};

const char* const kBloodTypes[] = {"不明", "A", "B", "O", "AB"};
// Shown as the group when a person's group code looks up to an empty name; only the add-mode list
// gets it as an item.
const char* const kEverybody = "全体";

QString Number(int control)
{
    return QString::number(control);
}

QComboBox* NewComboBox(int control)
{
    auto* box = new QComboBox;
    box->setObjectName(Number(control));
    box->setEditable(true);
    // Typed text stays in the edit part only; NoInsert keeps it from being added to the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    LimitToCp932(box->lineEdit());
    return box;
}

}  // namespace

CUserPage1::CUserPage1(CUserSheet& sheet) : UserSheetPage(sheet), m_bAddMode(sheet.IsAddMode())
{
    CreateControls();
    OnInitDialog();
}

void CUserPage1::CreateControls()
{
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    const auto addRow = [&](int label, QWidget* field) {
        auto* text = new QLabel;
        text->setObjectName(Number(label));
        text->setBuddy(field);
        const int row = grid->rowCount();
        grid->addWidget(text, row, 0);
        grid->addWidget(field, row, 1);
    };

    addRow(kGroupLabel, NewComboBox(kGroupBox));
    for (const TextControl& text : kTextControls) {
        auto* edit = new QLineEdit;
        edit->setObjectName(Number(text.control));
        LimitToCp932(edit);
        // textEdited fires only on the user's typing, not on setText, so SetField and ResetForm do
        // not mark the page modified.
        connect(edit, &QLineEdit::textEdited, this, &CUserPage1::OnFieldChanged);
        addRow(text.label, edit);
        if (text.field == UserText::Age)
            addRow(kBloodTypeLabel, NewComboBox(kBloodTypeBox));
    }
    m_readingFollower = new ReadingFollower(*Edit(kNameEdit), *Edit(kReadingEdit), this);
    connect(m_readingFollower, &ReadingFollower::suggestionWanted, this, &CUserPage1::readingSuggestionWanted);
    for (const int box : {kGroupBox, kBloodTypeBox}) {
        connect(Combo(box)->lineEdit(), &QLineEdit::textEdited, this, &CUserPage1::OnFieldChanged);
        // activated covers picking from the list, which textEdited does not.
        connect(Combo(box), &QComboBox::activated, this, &CUserPage1::OnFieldChanged);
    }

    auto* sexBox = new QGroupBox;
    sexBox->setObjectName(Number(kSexBox));
    auto* sexRow = new QHBoxLayout(sexBox);
    for (const auto& [control, text] : {std::pair{kMaleButton, "♂"}, {kFemaleButton, "♀"}, {kUnknownSexButton, "不明"}}) {
        auto* button = new QRadioButton(QString::fromUtf8(text));
        button->setObjectName(Number(control));
        connect(button, &QRadioButton::clicked, this, &CUserPage1::OnFieldChanged);
        sexRow->addWidget(button);
    }
    sexRow->addStretch();
    grid->addWidget(sexBox, grid->rowCount(), 0, 1, 2);

    // The name is what a person types first.
    setFocusProxy(Edit(kTextControls[0].control));

    auto* description = new QLabel("説明：追加するユーザの基本情報を設定してください。");
    description->setObjectName(Number(kDescription));
    layout->addStretch();
    layout->addWidget(description);
}

void CUserPage1::OnInitDialog()
{
    const UserSheetSetup& setup = m_sheet.Setup();
    QComboBox* groups = Combo(kGroupBox);
    for (const std::string& name : setup.groupNames)
        groups->addItem(ToQString(name));
    for (const char* bloodType : kBloodTypes)
        Combo(kBloodTypeBox)->addItem(QString::fromUtf8(bloodType));

    // A person id that no longer finds a person in the document is handled like add mode.
    const UserRecord* person = setup.person ? m_sheet.Doc().Person(*setup.person) : nullptr;
    if (m_bAddMode || person == nullptr) {
        groups->addItem(QString::fromUtf8(kEverybody));
        SetField(kGroupBox, setup.selectedGroupName);
        SetField(kBloodTypeBox, cp932::Literal(kBloodTypes[0]));
        Radio(kUnknownSexButton)->setChecked(true);
        // A new person gets a fresh identifier as the sheet's code; the memo and shortcut pages
        // read their contents under that code.
        m_sheet.m_strCode = m_sheet.Doc().MakeIdentifier();
    } else {
        findChild<QLabel*>(Number(kDescription))->setText("説明：編集するユーザの基本情報を設定してください。");
        m_pUser = setup.person;
        ShowPerson(*person);
        m_sheet.m_strCode = person->code();
    }
    // Restart looks at what the boxes hold, so it must come after they are filled; for a shown
    // person with a name and reading the reading does not follow.
    m_readingFollower->Restart();
    BuildLabels();
}

void CUserPage1::ShowPerson(const UserRecord& person)
{
    for (const TextControl& text : kTextControls)
        SetField(text.control, person.text(text.field));
    SetField(kBloodTypeBox, person.bloodType());
    // Sex codes: 1 male, 2 female, anything else unknown; ReadForm writes them back as 1, 2 and 0.
    const int sexButton = person.sex() == 1 ? kMaleButton : person.sex() == 2 ? kFemaleButton : kUnknownSexButton;
    Radio(sexButton)->setChecked(true);
    const std::string groupName = m_sheet.Doc().LookUpGroupName(person.groupCode());
    SetField(kGroupBox, groupName.empty() ? cp932::Literal(kEverybody) : groupName);
}

void CUserPage1::BuildLabels()
{
    // Qualified to reach the free function rather than this member. The sex box has no label, so
    // its text becomes the group box title.
    for (const FormLabel& label : kavel::BuildLabels()) {
        if (label.control == kSexBox)
            findChild<QGroupBox*>(Number(kSexBox))->setTitle(ToQString(label.text));
        else
            findChild<QLabel*>(Number(label.control))->setText(ToQString(label.text));
    }
}

void CUserPage1::OnCancel()
{
    SaveActivePage();
}

void CUserPage1::ApplyUser(PersonPages pages)
{
    WaitCursor wait;
    CKavelDoc& doc = m_sheet.Doc();
    if (m_bAddMode) {
        UserRecord person = ReadForm(m_sheet.m_strCode);
        // A person IsBlankPerson counts as blank together with these pages is not added; the form
        // is cleared either way.
        if (!IsBlankPerson(person, pages))
            doc.AddUser(std::move(person), std::move(pages));
        ResetForm();
    } else if (m_pUser && doc.Person(*m_pUser) != nullptr) {
        // Stores only while the id still finds a person; the record is read with that person's
        // current code.
        doc.UpdateUser(*m_pUser, ReadForm(std::string(doc.Person(*m_pUser)->code())), std::move(pages));
    }
    SetModified(false);
    SaveActivePage();
}

UserRecord CUserPage1::ReadForm(const std::string& code) const
{
    std::array<std::string, kUserTextCount> texts;
    const auto at = [&](UserText field) -> std::string& { return texts[static_cast<std::size_t>(field)]; };
    at(UserText::Code) = code;
    for (const TextControl& text : kTextControls)
        at(text.field) = FieldBytes(text.control);
    at(UserText::BloodType) = FieldBytes(kBloodTypeBox);
    at(UserText::GroupCode) = m_sheet.Doc().LookUpGroupCode(GroupNameBytes());
    // Every field from Name to the end of UserText passes through ReplaceCommas; fields before
    // Name keep what was set above.
    for (std::size_t field = static_cast<std::size_t>(UserText::Name); field < kUserTextCount; ++field)
        ReplaceCommas(texts[field]);

    std::array<std::string_view, kUserTextCount> views;
    for (std::size_t field = 0; field < kUserTextCount; ++field)
        views[field] = texts[field];
    const int sex = Radio(kMaleButton)->isChecked() ? 1 : Radio(kFemaleButton)->isChecked() ? 2 : 0;
    return UserRecord(views, sex);
}

void CUserPage1::ResetForm()
{
    // The group box is left alone, so the next person added gets the same group.
    for (const TextControl& text : kTextControls)
        SetField(text.control, "");
    SetField(kBloodTypeBox, cp932::Literal(kBloodTypes[0]));
    Radio(kUnknownSexButton)->setChecked(true);
    m_readingFollower->Restart();
    Edit(kTextControls[0].control)->setFocus();
}

void CUserPage1::SaveActivePage()
{
    if (const std::optional<FileError> failure = WriteUserSheetPage(m_sheet.GetActiveIndex()))
        ShowFileError(this, *failure);
}

void CUserPage1::OnFieldChanged()
{
    SetModified(true);
}

void CUserPage1::SetSuggestedReading(const QString& reading)
{
    m_readingFollower->SetSuggestion(reading);
}

void CUserPage1::SetField(int control, std::string_view bytes)
{
    // Each set replaces the control's entry, so FieldBytes converts through the text set last.
    ShownBytes& shown = m_shown[control] = ShownBytes(std::string(bytes));
    if (QComboBox* box = Combo(control))
        box->setEditText(shown.shown());
    else
        Edit(control)->setText(shown.shown());
}

std::string CUserPage1::FieldBytes(int control) const
{
    const QComboBox* box = Combo(control);
    const QString text = box != nullptr ? box->currentText() : Edit(control)->text();
    const auto shown = m_shown.find(control);
    // Controls never set have no entry, like the text boxes of a new person before the first
    // reset; their text is encoded directly.
    return shown == m_shown.end() ? FromQString(text) : shown->second.BytesOf(text);
}

std::string CUserPage1::GroupNameBytes() const
{
    const QString text = Combo(kGroupBox)->currentText();
    // at() relies on OnInitDialog setting the group box in both of its branches.
    const ShownBytes& first = m_shown.at(kGroupBox);
    if (text == first.shown())
        return first.BytesOf(text);
    for (const std::string& name : m_sheet.Setup().groupNames)
        if (ToQString(name) == text)
            return name;
    // A name typed in full that matches no listed group is encoded as typed; LookUpGroupCode
    // decides what code it gets.
    return FromQString(text);
}

QLineEdit* CUserPage1::Edit(int control) const
{
    // Returns null when no line edit carries that number; Combo and Radio do the same for their
    // types.
    return findChild<QLineEdit*>(Number(control));
}

QComboBox* CUserPage1::Combo(int control) const
{
    return findChild<QComboBox*>(Number(control));
}

QRadioButton* CUserPage1::Radio(int control) const
{
    return findChild<QRadioButton*>(Number(control));
}

}  // namespace kavel
