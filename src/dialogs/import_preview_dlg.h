#pragma once

// Shows what an import will do before anything changes, and takes the user's
// two choices: whether likely duplicates are left out, and whether texts that
// Shift_JIS cannot hold are kept with "〓" or their people left out. OK runs
// the import, Cancel changes nothing.

#include <QDialog>

class QLabel;
class QTableWidget;

namespace kavel {

class ImportPlan;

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
    static constexpr int kCardLabel = 1309;

    CImportPreviewDlg(ImportPlan& plan, QWidget* parent = nullptr);

private:
    void CreateControls();
    // The count, the new groups and OK after a choice.
    void ShowChoices();

    ImportPlan& m_plan;
};

}  // namespace kavel
