#pragma once

// The shortcut page of the user editor (dialog 149): the registered files,
// pages and addresses of the person whose code the sheet holds, in the order
// the context menu of the list offers them.

#include "editor/user_sheet.h"
#include "document/shortcut_file.h"
#include "window_rules/shortcut_rules.h"

#include <optional>
#include <vector>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kavel {

class CUserPage2 : public UserSheetPage {
    Q_OBJECT

public:
    explicit CUserPage2(CUserSheet& sheet);

    void AddTo(PersonPages& pages) const override;
    void OnNextPerson() override;
    // Stores the rows under the sheet's code. Raises FileError.

    void OnMoveUp();
    void OnMoveDown();
    void OnRegister();
    void OnChange();
    void OnDelete();
    void OnItemChanged();
    void OnOpenEntry();

    // The rows in list order.
    std::vector<Shortcut> Entries() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnInitDialog();
    void ShowEntries(const std::vector<Shortcut>& entries);
    void AppendRow(const Shortcut& entry);
    void SetRow(QTreeWidgetItem* row, const Shortcut& entry);
    std::optional<int> FirstSelectedRow() const;
    // Takes row `from` out and puts it back at `to`, keeping the selection.
    void MoveRow(int from, int to, int selected);
    QPushButton* Button(int control) const;

    QTreeWidget* m_list;
};

}  // namespace kavel
