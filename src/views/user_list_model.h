#pragma once

// The rows and columns of the user list: person ids of the document, shown
// through it. Texts are converted from CP932 when a row is painted, so a list
// of a hundred thousand people fills at once. The rows follow the document's
// changes by themselves: a deleted person's row goes before the person does.
// A quick filter narrows the rows to the people it shows; people added or
// changed meanwhile stay in view until the filter or the group changes.
// The list also sorts and files people by how their names sound: the stored
// reading, or a reading suggested for people without one.
// The suggestions and the filter's folded texts are prepared on a thread of
// their own, which reads the people while the document stays as it is: it
// is stopped before any change of the document, and restarted after it for
// what is missing.

#include "document/document_observer.h"
#include "document/group_directory.h"
#include "window_rules/list_columns.h"
#include "readings/reading_key.h"
#include "window_rules/list_texts.h"
#include "window_rules/person_readings.h"
#include "window_rules/quick_filter.h"
#include "window_rules/radix_sort.h"

#include "platform/large_block.h"

#include <QAbstractTableModel>
#include <QIcon>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <span>
#include <thread>
#include <vector>

namespace kavel {

class CKavelDoc;
class ReadingSuggester;
class UserRecord;

class UserListModel : public QAbstractTableModel, private DocumentObserver {
    Q_OBJECT

public:
    // The people of rows, row after row.
    using PersonRows = LargeVector<PersonId>;

    explicit UserListModel(CKavelDoc& doc, QObject* parent = nullptr);
    ~UserListModel() override;

    // How the rows are sorted: by their texts in `column`, ties by their
    // texts in `tieColumn` (the same column keeps tied rows in their
    // places), one way or the other.
    struct RowSort {
        int column = 0;
        int tieColumn = 0;
        bool ascending = true;
    };

    // Lists the people of group `groupCode` (everybody for none) under
    // `columns`, narrowed by the filter and sorted by `sort` before any view
    // sees them.
    void Fill(const std::optional<std::string>& groupCode, std::vector<ListColumn> columns, const RowSort& sort);
    // Sorts the rows, keeping the selection on the people it holds.
    void Sort(const RowSort& sort);
    // Shows the people of the group that `filter` shows, in the order of the
    // last sort as far as it is known; rows stay selected while they show.
    void SetFilter(QuickFilter filter);
    // Shows only the people of the group whose names sound from `row` on
    // (by the stored reading, else the suggestion), together with the
    // filter; nothing shows everybody the filter shows.
    void SetKanaRow(std::optional<KanaRow> row);
    std::optional<KanaRow> kanaRow() const { return m_kanaRow; }
    // Whether the name column sorts as the reading column does, by how the
    // names sound, rather than by their bytes.
    void SetNameSortsByReading(bool byReading) { m_nameSortsByReading = byReading; }
    // Starts suggesting readings for the people without one and folding the
    // texts of the group's people for the filter on a thread of its own,
    // ahead of the first keystroke, which then only waits for what is left.
    void PrepareFilter();
    bool IsFiltered() const { return m_filter.IsActive() || m_kanaRow.has_value(); }
    // The reading suggested for a person without one; empty for a person
    // with a stored reading or whose name the suggester cannot read.
    std::string_view SuggestedReading(PersonId id);
    // Whether the person of `row` sounds as `filter` asks (stored reading or
    // suggestion, folded).
    bool SoundMatches(int row, const QuickFilter& filter);
    // The people of the group, whether the filter shows them or not.
    int GroupRowCount() const { return static_cast<int>(m_groupRows.size()); }
    // True when the last SetFilter brought back rows whose order no sort has
    // seen, so the list sorts them again.
    bool NeedsSort() const { return m_needsSort; }

    const std::vector<ListColumn>& columns() const { return m_columns; }
    // The person of a row; null for no row.
    const UserRecord* person(int row) const;
    PersonId personId(int row) const { return m_rows[static_cast<std::size_t>(row)]; }
    // The CP932 text of a cell as the list shows it.
    std::string CellText(int row, int column) const;
    // The same without a copy, valid while the person and the groups stay.
    std::string_view CellView(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void DocumentAboutToChange(const ChangeNotice& notice) override;
    void DocumentChanged(const ChangeNotice& notice) override;
    bool IsShown(const UserRecord& person) const;
    // The order of the rows after `sort` (indexes into the current rows),
    // held by `sorter`.
    std::span<const std::uint32_t> SortOrder(const RowSort& sort, RowSorter& sorter);
    // Whether `column` sorts by how names sound.
    bool SortsBySound(int column) const;
    // Makes sure each of `people` without a stored reading has had its name
    // read, waiting for the thread that reads them.
    void EnsureSuggestions(std::span<const PersonId> people);
    // Makes sure each of `people` has its sort key.
    void EnsureSortKeys(std::span<const PersonId> people);
    ReadingSuggester& Suggester();
    // Puts the rows into `order`, as the views learn from the caller.
    void PutRowsInOrder(std::span<const std::uint32_t> order);
    void RemoveRows(const std::vector<PersonId>& people);
    void AppendRows(const std::vector<PersonId>& people);
    void ShowUpdates(const std::vector<PersonId>& people);
    // Those of `rows` that the filter shows, in their order.
    PersonRows FilterRows(std::span<const PersonId> rows);
    // Those of `rows` that the filter's index lacks, in the document's order.
    std::vector<PersonId> MissingFromIndex(std::span<const PersonId> rows) const;
    void IndexMissing(std::span<const PersonId> rows);
    // Stops the preparation, keeping the people it has folded so far.
    void StopPreparingFilter();
    void FinishPreparingFilter();
    // Replaces the rows, keeping the persistent indexes of people that stay.
    void ShowRows(PersonRows rows);

    CKavelDoc& m_doc;
    PersonRows m_rows;
    // The group's people in the order of the last sort of all of them.
    PersonRows m_groupRows;
    // A sort of the filtered rows left m_groupRows behind.
    bool m_groupOrderStale = false;
    bool m_needsSort = false;
    QuickFilter m_filter;
    std::optional<KanaRow> m_kanaRow;
    bool m_nameSortsByReading = false;
    // Suggestions and sort keys by person. While m_preparing runs, it alone
    // adds suggestions, until m_suggested.
    PersonReadings m_readings;
    std::unique_ptr<ReadingSuggester> m_suggester;
    std::atomic<bool> m_suggested{true};
    // The names of the people being changed, as they were: a suggestion
    // holds while the name stays.
    std::vector<std::pair<PersonId, std::string>> m_namesBeforeChange;
    // The folded texts of the people listed under a filter, by person id;
    // filled as needed and emptied when the columns or group names change.
    // While m_preparing runs, it alone touches the index.
    QuickFilterIndex m_filterIndex;
    std::jthread m_preparing;
    std::atomic<bool> m_prepared{false};  // m_preparing has ended by itself
    bool m_restartPreparing = false;      // a change stopped it unfinished
    std::optional<std::string> m_groupCode;
    std::vector<ListColumn> m_columns;
    std::vector<QIcon> m_sexIcons;  // grey, blue, dark red, blank
};

}  // namespace kavel
