#pragma once

// Shows what an import will do before anything changes, and takes the user's
// choices: whether likely duplicates are left out, and whether texts that
// Shift_JIS cannot hold are kept with "〓" or their people left out; for a
// file that names no encoding, which encoding it is read in; and for a CSV
// file whose header Kavel does not know, whether its first line holds titles
// and what each column fills. A choice of the file's reading reads it anew.
// OK runs the import, Cancel changes nothing.

#include "interchange/contact_reader.h"

#include <QDialog>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace kavel {

class ImportPlan;

// Reads the file again with the given choices and works out its plan;
// nothing when the user cancelled that.
using ImportReplan = std::function<std::optional<ImportPlan>(const interchange::ReadChoices&)>;

class CImportPreviewDlg : public QDialog {
    Q_OBJECT

public:
    // Controls, reachable by these numbers as object names.
    static constexpr int kSourceLabel = 1300;
    static constexpr int kCountLabel = 1301;
    static constexpr int kMappingTable = 1302;
    static constexpr int kNewGroupList = 1303;
    static constexpr int kDuplicateTable = 1304;
    static constexpr int kSkipDuplicatesCheck = 1305;
    static constexpr int kUnheldTable = 1306;
    static constexpr int kReplaceRadio = 1307;
    static constexpr int kSkipUnheldRadio = 1308;
    static constexpr int kEncodingBox = 1309;
    static constexpr int kHeaderCheck = 1310;
    static constexpr int kCutTable = 1311;
    static constexpr int kCardLabel = 1312;
    // The mapping table's column of the boxes that choose a column's use;
    // the box of row r is named "1302-r".
    static constexpr int kUseColumn = 2;

    // `replan` may be empty when the plan offers no choice of reading.
    CImportPreviewDlg(ImportPlan& plan, ImportReplan replan = {}, QWidget* parent = nullptr);

private:
    // The dialog's contents for the plan as it stands.
    QWidget* NewContents();
    QWidget* NewReadingChoices();
    QWidget* NewMappingTable();
    // The count, the new groups and OK after a choice.
    void ShowChoices();
    // Reads the file anew with m_choices, keeping the other choices, and
    // puts the focus back on the control named `focused`.
    void Replan(const QString& focused);

    ImportPlan& m_plan;
    ImportReplan m_replan;
    interchange::ReadChoices m_choices;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_contents = nullptr;
};

}  // namespace kavel
