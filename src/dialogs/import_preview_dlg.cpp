#include "dialogs/import_preview_dlg.h"

#include "import/import_plan.h"
#include "platform/cp932.h"
#include "platform/gui/dialog_frame.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kavel {

namespace {

QString Utf8(const std::string& text)
{
    return QString::fromStdString(text);
}

// A table of texts, one line a row, tall enough for `rows` rows.
QTableWidget* NewTable(int control, const QStringList& headers, int rows)
{
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()));
    table->setObjectName(QString::number(control));
    table->setHorizontalHeaderLabels(headers);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
    const int rowHeight = table->fontMetrics().height() + 6;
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
    box->setVisible(shown);
    return box;
}

}  // namespace

CImportPreviewDlg::CImportPreviewDlg(ImportPlan& plan, QWidget* parent) : QDialog(parent, kDialogFrame), m_plan(plan)
{
    setWindowTitle("インポート");
    CreateControls();
    ShowChoices();
}

void CImportPreviewDlg::CreateControls()
{
    auto* layout = new QVBoxLayout(this);

    auto* source = new QLabel(Utf8("形式：" + m_plan.FormatName() + "　文字コード：" + m_plan.EncodingName()));
    source->setObjectName(QString::number(kSourceLabel));
    layout->addWidget(source);
    auto* count = new QLabel;
    count->setObjectName(QString::number(kCountLabel));
    layout->addWidget(count);
    auto* cards = new QLabel(Utf8(m_plan.CardSummary()));
    cards->setObjectName(QString::number(kCardLabel));
    cards->setVisible(!cards->text().isEmpty());
    layout->addWidget(cards);

    auto* mappingBox = NewSection("項目の対応", true);
    auto* mappingLayout = new QVBoxLayout(mappingBox);
    QTableWidget* mappings = NewTable(kMappingTable, {"ファイルの項目", "取り込み先"}, 6);
    for (const interchange::FieldMapping& mapping : m_plan.Mappings()) {
        const bool code = mapping.target == interchange::ContactField::Code;
        AddRow(*mappings, {Utf8(mapping.source),
                           code ? QString("（使わずに新しいコードを付けます）") : Utf8(FieldDisplayName(mapping.target))});
    }
    for (const std::string& unmapped : m_plan.Unmapped())
        AddRow(*mappings, {Utf8(unmapped), "メモページに追記"});
    for (const std::string& leftOut : m_plan.LeftOut())
        AddRow(*mappings, {Utf8(leftOut), "（取り込みません）"});
    mappings->resizeColumnToContents(0);
    mappingLayout->addWidget(mappings);
    layout->addWidget(mappingBox);

    auto* groupBox = NewSection("新しく作るグループ", true);
    auto* groupLayout = new QVBoxLayout(groupBox);
    auto* groups = new QListWidget;
    groups->setObjectName(QString::number(kNewGroupList));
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
    skipDuplicates->setObjectName(QString::number(kSkipDuplicatesCheck));
    skipDuplicates->setChecked(m_plan.SkipsDuplicates());
    connect(skipDuplicates, &QCheckBox::toggled, this, [this](bool skip) {
        m_plan.SetSkipDuplicates(skip);
        ShowChoices();
    });
    duplicateLayout->addWidget(skipDuplicates);
    layout->addWidget(duplicateBox);

    auto* unheldBox = NewSection("Shift_JIS で表せない文字を含む項目", !m_plan.UnheldTexts().empty());
    auto* unheldLayout = new QVBoxLayout(unheldBox);
    QTableWidget* unheld = NewTable(kUnheldTable, {"人", "項目", "内容"}, 3);
    for (const ImportPlan::Unheld& text : m_plan.UnheldTexts())
        AddRow(*unheld, {Utf8(text.person), Utf8(text.field), Utf8(text.text)});
    unheld->resizeColumnToContents(0);
    unheldLayout->addWidget(unheld);
    auto* replace = new QRadioButton("表せない文字を「〓」に置き換えて取り込む(&R)");
    replace->setObjectName(QString::number(kReplaceRadio));
    auto* skip = new QRadioButton("その人を取り込まない(&S)");
    skip->setObjectName(QString::number(kSkipUnheldRadio));
    (m_plan.Choice() == UnheldChoice::Replace ? replace : skip)->setChecked(true);
    auto* choice = new QButtonGroup(this);
    choice->addButton(replace);
    choice->addButton(skip);
    connect(replace, &QRadioButton::toggled, this, [this](bool replaces) {
        m_plan.SetUnheldChoice(replaces ? UnheldChoice::Replace : UnheldChoice::SkipPerson);
        ShowChoices();
    });
    unheldLayout->addWidget(replace);
    unheldLayout->addWidget(skip);
    layout->addWidget(unheldBox);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText("取り込む(&I)");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    buttons->button(QDialogButtonBox::Ok)->setFocus();
    setMinimumWidth(560);
}

void CImportPreviewDlg::ShowChoices()
{
    const std::size_t adding = m_plan.PeopleToAdd().size();
    findChild<QLabel*>(QString::number(kCountLabel))
        ->setText(QString("追加する人：%1 人（ファイルの %2 人のうち）").arg(adding).arg(m_plan.ContactCount()));
    auto* groups = findChild<QListWidget*>(QString::number(kNewGroupList));
    groups->clear();
    for (const std::string& name : m_plan.NewGroups())
        groups->addItem(Utf8(cp932::ToUtf8(name)));
    groups->parentWidget()->setVisible(groups->count() > 0);
    findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->setEnabled(adding > 0);
}

}  // namespace kavel
