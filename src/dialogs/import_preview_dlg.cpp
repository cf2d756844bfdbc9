/*
 * Shows an ImportPlan before the import runs and lets the user change how the file is read.
 * NewContents builds every part of the dialog from the plan at once. Two choices change the plan
 * in place: skipping duplicates and what to do with characters Shift_JIS cannot hold; after
 * either, ShowChoices refreshes the count, the new groups and the OK button. The encoding, the
 * header line and each column's use need the file to be read again. They are gathered in m_choices
 * and passed to Replan, which asks the replan function for a new plan, carries the two in-place
 * choices over to it and swaps in freshly built contents. Controls are found again through object
 * names made from their numbers.
 */
#include "dialogs/import_preview_dlg.h"

#include "import/import_plan.h"
#include "platform/cp932.h"
#include "platform/gui/dialog_frame.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace kavel {

using interchange::ColumnUse;
using interchange::ContactField;
using interchange::SourceEncoding;

namespace {

QString Utf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// Object names are control numbers written as decimal text, so the findChild calls and the
// restoring of focus by Name find the same control in new contents.
QString Name(int control)
{
    return QString::number(control);
}

// Each use box is named after the mapping table's number plus its row, for example "<table>-2" for
// row 2. Replan can then give the focus back to the same box after rebuilding.
QString UseBoxName(int row)
{
    return QString("%1-%2").arg(CImportPreviewDlg::kMappingTable).arg(row);
}

// A table of texts, one line a row, tall enough for `rows` rows.
QTableWidget* NewTable(int control, const QStringList& headers, int rows)
{
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()));
    table->setObjectName(Name(control));
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
    // Rows have a fixed height of the font height plus 10. The minimum height is the header plus
    // that many rows plus 4; for example, a font height of 16 and 3 rows gives the header plus 78
    // plus 4 pixels.
    const int rowHeight = table->fontMetrics().height() + 10;
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(rowHeight);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setWordWrap(false);
    table->setMinimumHeight(table->horizontalHeader()->sizeHint().height() + rows * rowHeight + 4);
    return table;
}

void AddRow(QTableWidget& table, const QStringList& cells)
{
    const int row = table.rowCount();
    table.insertRow(row);
    for (int column = 0; column < cells.size(); ++column)
        table.setItem(row, column, new QTableWidgetItem(cells[column]));
}

// A box of the dialog with its title; left out when it has nothing to show.
QGroupBox* NewSection(const QString& title, bool shown)
{
    auto* box = new QGroupBox(title);
    // A box hidden before the dialog first shows stays hidden when the dialog appears.
    box->setVisible(shown);
    return box;
}

// The uses a column of a mapped CSV file may have, in the order offered.
const std::vector<ColumnUse>& OfferedUses()
{
    // The last entry, nullopt, means the column is not imported. A use's position in this list is
    // also its index in each column's combo box, which the use boxes below rely on.
    static const std::vector<ColumnUse> uses = {
        ContactField::Name,    ContactField::Reading,   ContactField::Group, ContactField::Url,
        ContactField::Mail,    ContactField::Sex,       ContactField::BloodType, ContactField::Age,
        ContactField::Address, ContactField::Phone,     ContactField::Memo1, ContactField::Memo2,
        ContactField::MemoPage, std::nullopt,
    };
    return uses;
}

QString UseName(const ColumnUse& use)
{
    if (!use)
        return "取り込まない";
    if (*use == ContactField::MemoPage)
        return "メモページに追記";
    return Utf8(FieldDisplayName(*use));
}

}  // namespace

CImportPreviewDlg::CImportPreviewDlg(ImportPlan& plan, ImportReplan replan, QWidget* parent)
    : QDialog(parent, kDialogFrame),
      m_plan(plan),
      m_replan(std::move(replan))
{
    setWindowTitle("インポート");
    m_layout = new QVBoxLayout(this);
    m_contents = NewContents();
    m_layout->addWidget(m_contents);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText("取り込む(&I)");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_layout->addWidget(buttons);
    buttons->button(QDialogButtonBox::Ok)->setFocus();
    setMinimumWidth(560);
    ShowChoices();
}

QWidget* CImportPreviewDlg::NewContents()
{
    auto* contents = new QWidget;
    auto* layout = new QVBoxLayout(contents);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* source = new QLabel(Utf8("形式：" + m_plan.FormatName() + "　文字コード：" + m_plan.EncodingName()));
    source->setObjectName(Name(kSourceLabel));
    layout->addWidget(source);
    // The row of reading choices is added only when the file can be read again and there is
    // something to choose: an encoding the file did not declare, or the columns of a CSV file.
    if (m_replan && (!m_plan.EncodingDeclared() || m_plan.Columns()))
        layout->addWidget(NewReadingChoices());
    auto* count = new QLabel;
    count->setObjectName(Name(kCountLabel));
    layout->addWidget(count);
    auto* cards = new QLabel(Utf8(m_plan.CardSummary()));
    cards->setObjectName(Name(kCardLabel));
    // A plan with no card summary leaves this label hidden.
    cards->setVisible(!cards->text().isEmpty());
    layout->addWidget(cards);

    auto* mappingBox = NewSection("項目の対応", true);
    auto* mappingLayout = new QVBoxLayout(mappingBox);
    mappingLayout->addWidget(NewMappingTable());
    layout->addWidget(mappingBox);

    // The box starts out shown, but ShowChoices hides it whenever the plan creates no new group.
    auto* groupBox = NewSection("新しく作るグループ", true);
    auto* groupLayout = new QVBoxLayout(groupBox);
    auto* groups = new QListWidget;
    groups->setObjectName(Name(kNewGroupList));
    groups->setMaximumHeight(groups->fontMetrics().height() * 4 + 8);
    groupLayout->addWidget(groups);
    layout->addWidget(groupBox);

    auto* duplicateBox = NewSection("重複している可能性のある人（名前とメールアドレスが同じ）", !m_plan.Duplicates().empty());
    auto* duplicateLayout = new QVBoxLayout(duplicateBox);
    QTableWidget* duplicates = NewTable(kDuplicateTable, {"名前", "メールアドレス"}, 3);
    for (const ImportPlan::Duplicate& duplicate : m_plan.Duplicates())
        AddRow(*duplicates, {Utf8(duplicate.name), Utf8(duplicate.mail)});
    duplicateLayout->addWidget(duplicates);
    auto* skipDuplicates = new QCheckBox("重複する人を取り込まない(&D)");
    skipDuplicates->setObjectName(Name(kSkipDuplicatesCheck));
    // After a Replan, the new plan already carries the old choice, so the box keeps the user's
    // setting.
    skipDuplicates->setChecked(m_plan.SkipsDuplicates());
    // Skipping duplicates changes only which people are added, so the plan is changed in place
    // without reading the file again.
    connect(skipDuplicates, &QCheckBox::toggled, this, [this](bool skip) {
        m_plan.SetSkipDuplicates(skip);
        ShowChoices();
    });
    duplicateLayout->addWidget(skipDuplicates);
    layout->addWidget(duplicateBox);

    auto* cutBox = NewSection("長すぎるため切った項目（続きはメモページへ）", !m_plan.CutTexts().empty());
    auto* cutLayout = new QVBoxLayout(cutBox);
    QTableWidget* cut = NewTable(kCutTable, {"人", "項目", "メモページへ移したバイト数"}, 2);
    for (const ImportPlan::Cut& text : m_plan.CutTexts())
        AddRow(*cut, {Utf8(text.person), Utf8(text.field), QString::number(text.movedBytes)});
    cut->resizeColumnToContents(0);
    cutLayout->addWidget(cut);
    layout->addWidget(cutBox);

    auto* unheldBox = NewSection("Shift_JIS で表せない文字を含む項目", !m_plan.UnheldTexts().empty());
    auto* unheldLayout = new QVBoxLayout(unheldBox);
    QTableWidget* unheld = NewTable(kUnheldTable, {"人", "項目", "内容"}, 3);
    for (const ImportPlan::Unheld& text : m_plan.UnheldTexts())
        AddRow(*unheld, {Utf8(text.person), Utf8(text.field), Utf8(text.text)});
    unheld->resizeColumnToContents(0);
    unheldLayout->addWidget(unheld);
    auto* replace = new QRadioButton("表せない文字を「〓」に置き換えて取り込む(&R)");
    replace->setObjectName(Name(kReplaceRadio));
    auto* skip = new QRadioButton("その人を取り込まない(&S)");
    skip->setObjectName(Name(kSkipUnheldRadio));
    (m_plan.Choice() == UnheldChoice::Replace ? replace : skip)->setChecked(true);
    // The group keeps the two buttons exclusive. It belongs to the contents, so it goes away with
    // them on a Replan.
    auto* choice = new QButtonGroup(contents);
    choice->addButton(replace);
    choice->addButton(skip);
    // toggled fires both when replace is checked and when it is unchecked, so this one handler
    // covers both buttons.
    connect(replace, &QRadioButton::toggled, this, [this](bool replaces) {
        m_plan.SetUnheldChoice(replaces ? UnheldChoice::Replace : UnheldChoice::SkipPerson);
        ShowChoices();
    });
    unheldLayout->addWidget(replace);
    unheldLayout->addWidget(skip);
    layout->addWidget(unheldBox);
    return contents;
}

QWidget* CImportPreviewDlg::NewReadingChoices()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    if (!m_plan.EncodingDeclared()) {
        auto* encoding = new QComboBox;
        encoding->setObjectName(Name(kEncodingBox));
        encoding->addItem("UTF-8", static_cast<int>(SourceEncoding::Utf8));
        encoding->addItem("Shift_JIS", static_cast<int>(SourceEncoding::Cp932));
        // Index 1 is the Shift_JIS item and index 0 is UTF-8, the same order as the items added
        // above.
        encoding->setCurrentIndex(m_plan.Encoding() == SourceEncoding::Cp932 ? 1 : 0);
        auto* label = new QLabel("文字コードを変えて読み直す(&E)：");
        label->setBuddy(encoding);
        layout->addWidget(label);
        layout->addWidget(encoding);
        connect(encoding, &QComboBox::currentIndexChanged, this, [this, encoding] {
            // Only the encoding changes here. The header flag and uses already in m_choices go
            // with it to the re-read.
            m_choices.encoding = static_cast<SourceEncoding>(encoding->currentData().toInt());
            Replan(Name(kEncodingBox));
        });
    }
    if (const auto& columns = m_plan.Columns()) {
        auto* header = new QCheckBox("1 行目は項目名(&H)");
        header->setObjectName(Name(kHeaderCheck));
        header->setChecked(columns->header);
        connect(header, &QCheckBox::toggled, this, [this](bool titles) {
            m_choices.header = titles;
            // The uses chosen so far are dropped, because the columns are read anew once the first
            // line is counted differently.
            m_choices.uses.clear();
            Replan(Name(kHeaderCheck));
        });
        layout->addWidget(header);
    }
    layout->addStretch();
    return row;
}

QWidget* CImportPreviewDlg::NewMappingTable()
{
    const auto& columns = m_plan.Columns();
    // Without CSV columns, or without a way to read the file again, the table only lists the
    // result: mapped fields, fields added to the memo page, and fields left out.
    if (!columns || !m_replan) {
        QTableWidget* mappings = NewTable(kMappingTable, {"ファイルの項目", "取り込み先"}, 6);
        for (const interchange::FieldMapping& mapping : m_plan.Mappings()) {
            // A code field in the file is listed as unused, because imported people get new codes.
            const bool code = mapping.target == ContactField::Code;
            AddRow(*mappings, {Utf8(mapping.source), code ? QString("（使わずに新しいコードを付けます）")
                                                          : Utf8(FieldDisplayName(mapping.target))});
        }
        for (const std::string& unmapped : m_plan.Unmapped())
            AddRow(*mappings, {Utf8(unmapped), "メモページに追記"});
        for (const std::string& leftOut : m_plan.LeftOut())
            AddRow(*mappings, {Utf8(leftOut), "（取り込みません）"});
        mappings->resizeColumnToContents(0);
        return mappings;
    }
    // The mapping step: a box for each column of the file.
    QTableWidget* mappings = NewTable(kMappingTable, {"ファイルの項目", "例", "取り込み先"}, 6);
    for (std::size_t column = 0; column < columns->titles.size(); ++column) {
        const int row = static_cast<int>(column);
        AddRow(*mappings, {Utf8(columns->titles[column]), Utf8(columns->samples[column])});
        auto* use = new QComboBox;
        use->setObjectName(UseBoxName(row));
        for (const ColumnUse& offered : OfferedUses())
            use->addItem(UseName(offered));
        // The box opens at the column's current use, found by its position in the offered list.
        const auto chosen = std::find(OfferedUses().begin(), OfferedUses().end(), columns->uses[column]);
        use->setCurrentIndex(static_cast<int>(chosen - OfferedUses().begin()));
        connect(use, &QComboBox::currentIndexChanged, this, [this, row](int index) {
            // The new choices start from the plan's current header flag and uses, so one change
            // leaves every other column as it is. For example, choosing index 13 for row 2 sets
            // only uses[2] to nullopt, which means the column is not imported.
            m_choices.header = m_plan.Columns()->header;
            m_choices.uses = m_plan.Columns()->uses;
            m_choices.uses[static_cast<std::size_t>(row)] = OfferedUses()[static_cast<std::size_t>(index)];
            Replan(UseBoxName(row));
        });
        // The row was added with only two text cells, so the combo box fills the empty use cell.
        mappings->setCellWidget(row, kUseColumn, use);
    }
    mappings->resizeColumnToContents(0);
    mappings->setColumnWidth(1, 160);
    return mappings;
}

void CImportPreviewDlg::Replan(const QString& focused)
{
    // When no new plan comes back, the current plan and contents stay as they were.
    std::optional<ImportPlan> plan = m_replan(m_choices);
    if (!plan)
        return;
    // The two choices made in place are kept, because the re-read plan starts with its own
    // defaults.
    const bool skipDuplicates = m_plan.SkipsDuplicates();
    const UnheldChoice choice = m_plan.Choice();
    m_plan = std::move(*plan);
    m_plan.SetSkipDuplicates(skipDuplicates);
    m_plan.SetUnheldChoice(choice);
    // The control whose signal runs this goes once the signal has returned;
    // until then it is out of the dialog.
    QWidget* contents = NewContents();
    // The layout hands back the item that held the old contents.
    delete m_layout->replaceWidget(m_contents, contents);
    // The old contents are hidden and detached right away, so they neither show nor take part in
    // the dialog's own searches before they are deleted.
    m_contents->hide();
    m_contents->setParent(nullptr);
    m_contents->deleteLater();
    m_contents = contents;
    ShowChoices();
    // The focus goes back to the control with the same name in the new contents, such as the use
    // box of the row that was changed.
    if (auto* control = m_contents->findChild<QWidget*>(focused))
        control->setFocus();
}

void CImportPreviewDlg::ShowChoices()
{
    const std::size_t adding = m_plan.PeopleToAdd().size();
    // This step relies on the named children that NewContents builds. It runs after every change
    // and every swap of contents, so the count always matches the current plan.
    m_contents->findChild<QLabel*>(Name(kCountLabel))
        ->setText(QString("追加する人：%1 人（ファイルの %2 人のうち）").arg(adding).arg(m_plan.ContactCount()));
    auto* groups = m_contents->findChild<QListWidget*>(Name(kNewGroupList));
    groups->clear();
    for (const std::string& name : m_plan.NewGroups())
        groups->addItem(Utf8(cp932::ToUtf8(name)));
    groups->parentWidget()->setVisible(groups->count() > 0);
    // OK is disabled when nobody would be added, for example when every person in the file is a
    // skipped duplicate.
    findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->setEnabled(adding > 0);
}

}  // namespace kavel
