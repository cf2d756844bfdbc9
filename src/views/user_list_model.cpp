/*
 * Keeps the people of one group, or everybody, as table rows, narrowed by a quick text filter and
 * a kana row and sorted by a shown column or by how names sound. m_groupRows holds the whole group
 * and m_rows the rows shown. Filtering either narrows m_rows or rebuilds it from m_groupRows, and
 * a sort reorders m_rows, and m_groupRows as well while nothing is hidden. A background jthread
 * suggests readings and folds people into the filter index; readers of the suggestions wait on
 * m_suggested, and code that writes the index joins the thread first. As a document observer it
 * stops that thread before each change, then turns removals, additions and updates into row moves
 * that keep selections on the same people.
 */
#include "views/user_list_model.h"

#include "document/field_titles.h"
#include "document/kavel_doc.h"
#include "platform/gui/artwork.h"
#include "platform/cp932.h"
#include "platform/gui/qt_text.h"
#include "readings/reading_suggester.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace kavel {

namespace {

// Hashes a person by its 32-bit value, for the sets and maps of people below.
struct PersonIdHash {
    std::size_t operator()(PersonId id) const { return std::hash<std::uint32_t>()(static_cast<std::uint32_t>(id)); }
};

using PersonIdSet = std::unordered_set<PersonId, PersonIdHash>;

// Up to this many separate runs of rows are removed one by one (keeping the
// selection of the rest); more are removed in one reset.
constexpr std::size_t kMaxRemovedRuns = 32;

// A cell shows no more than this many bytes of its text: no column is wider,
// and the style lays out the whole text it is given, which takes seconds for
// a text of megabytes, at every paint.
constexpr std::size_t kMaxShownCellBytes = 1024;

// Rows fewer than this part of the filter's index are tested one by one;
// more are found in one pass over all its texts.
constexpr std::size_t kFewRowsPart = 16;

// One value serves as the filter index's row key and as the position in the vector that
// MatchingRows returns.
std::uint32_t IndexKey(PersonId id)
{
    return static_cast<std::uint32_t>(id);
}

// The shown texts of the person and, shown or not, how the name sounds.
void FoldPerson(const CKavelDoc& doc, PersonId id, std::span<const ListColumn> columns, const GroupDirectory& groups,
                const PersonReadings& readings, QuickFilterIndex& index)
{
    // The record is used without a null check, so every id folded must be a person the document
    // holds.
    const UserRecord* person = doc.Person(id);
    // One index row per person: a cell per column in column order, then the sound last, so typed
    // text also matches how a name sounds when no column shows it.
    index.StartRow(IndexKey(id));
    for (const ListColumn& column : columns)
        index.AddCell(doc.GetUserFieldText(person, column.field, groups));
    index.AddCell(readings.SoundOf(id, *person));
}

// Folds `people` into `index`, stopping between two people when asked.
void FoldPeople(const CKavelDoc& doc, std::span<const PersonId> people, std::span<const ListColumn> columns,
                const GroupDirectory& groups, const PersonReadings& readings, QuickFilterIndex& index,
                const std::stop_token& stop = {})
{
    index.Reserve(people.size());
    for (const PersonId id : people) {
        // The stop is checked only between people, so a stopped fold leaves whole people indexed;
        // MissingFromIndex later finds the rest.
        if (stop.stop_requested())
            return;
        FoldPerson(doc, id, columns, groups, readings, index);
    }
}

// In the document's order, which is the order of the records in memory:
// many times faster to read than in the order of sorted rows.
std::vector<PersonId> InMemoryOrder(std::vector<PersonId> people)
{
    std::sort(people.begin(), people.end());
    return people;
}

// Columns count as the same when their fields match in the same order, whatever their titles; the
// index holds field texts, so a new title alone keeps it.
bool SameFields(const std::vector<ListColumn>& a, const std::vector<ListColumn>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const ListColumn& x, const ListColumn& y) { return x.field == y.field; });
}

// The texts of one column as the list shows them, row after row, for a sort.
class ShownColumn final : public SortColumn {
public:
    ShownColumn(const UserListModel& model, int column)
        : m_model(model),
          m_column(column)
    {
    }

    // Rows are positions in the model's current m_rows, so the sorter sees the texts in the order
    // now shown.
    std::size_t size() const override { return static_cast<std::size_t>(m_model.rowCount()); }
    std::string_view operator[](std::size_t row) const override
    {
        return m_model.CellView(static_cast<int>(row), m_column);
    }
    // The rows visit the people in no order of memory: a person is fetched
    // first, and its texts once the person has come.
    void PrefetchFar(std::size_t row) const override { __builtin_prefetch(m_model.person(static_cast<int>(row))); }
    void PrefetchNear(std::size_t row) const override
    {
        if (const UserRecord* person = m_model.person(static_cast<int>(row)))
            person->PrefetchTexts();
    }

private:
    const UserListModel& m_model;
    int m_column;
};

// The sort keys of how the people of the rows sound, row after row.
class SoundKeyColumn final : public SortColumn {
public:
    SoundKeyColumn(const UserListModel& model, const PersonReadings& readings)
        : m_model(model),
          m_readings(readings)
    {
    }

    std::size_t size() const override { return static_cast<std::size_t>(m_model.rowCount()); }
    // Empty for a person with no key yet; SortOrder makes the keys before it reads this column.
    std::string_view operator[](std::size_t row) const override
    {
        return m_readings.KeyOf(m_model.personId(static_cast<int>(row)));
    }

private:
    const UserListModel& m_model;
    const PersonReadings& m_readings;
};

}  // namespace

// The icons sit at the person's sex value, 0 to 3; data() shows no icon for other values.
UserListModel::UserListModel(CKavelDoc& doc, QObject* parent)
    : QAbstractTableModel(parent),
      m_doc(doc),
      m_sexIcons{ArtworkIcon("list-0-unknown"), ArtworkIcon("list-1-male"), ArtworkIcon("list-2-female"),
                 ArtworkIcon("list-3-blank")}
{
    m_doc.AddObserver(*this);
}

UserListModel::~UserListModel()
{
    // The thread writes the readings and the filter index through this object, so it must end
    // before the members are destroyed.
    StopPreparingFilter();
    m_doc.RemoveObserver(*this);
}

void UserListModel::Fill(const std::optional<std::string>& groupCode, std::vector<ListColumn> columns,
                         const RowSort& sort)
{
    // The thread may still write the filter index that this refill can clear; stopping it here
    // records unfinished work in m_restartPreparing.
    StopPreparingFilter();
    beginResetModel();
    m_groupCode = groupCode;
    m_groupRows.clear();
    if (!groupCode)
        m_groupRows.reserve(m_doc.People().size());
    for (const PersonId id : m_doc.People())
        if (IsShown(*m_doc.Person(id)))
            m_groupRows.push_back(id);
    // For example, columns name and group replaced by name and mail clear the index; IndexMissing
    // refolds the people at the next filter.
    if (!SameFields(m_columns, columns))
        m_filterIndex.Clear();
    m_columns = std::move(columns);
    // A filter still in force carries over to the new group.
    m_rows = FilterRows(m_groupRows);
    // The sort's memory goes before the views lay out the rows.
    {
        // The span that SortOrder returns points into the sorter's memory, so PutRowsInOrder must
        // run inside this scope.
        RowSorter sorter;
        PutRowsInOrder(SortOrder(sort, sorter));
    }
    m_needsSort = false;
    endResetModel();
}

bool UserListModel::IsShown(const UserRecord& person) const
{
    return !m_groupCode || person.groupCode() == *m_groupCode;
}

std::span<const std::uint32_t> UserListModel::SortOrder(const RowSort& sort, RowSorter& sorter)
{
    // Sound keys are made only for the shown rows, and only when the sort or its tie column sorts
    // by sound.
    if (SortsBySound(sort.column) || SortsBySound(sort.tieColumn))
        EnsureSortKeys(m_rows);
    const SoundKeyColumn soundKeys(*this, m_readings);
    const ShownColumn sortColumn(*this, sort.column);
    const ShownColumn tieColumn(*this, sort.tieColumn);
    // The cast gives both branches of the conditional the same base type, so either column can be
    // bound to one reference.
    const SortColumn& sortTexts = SortsBySound(sort.column) ? static_cast<const SortColumn&>(soundKeys) : sortColumn;
    if (sort.tieColumn == sort.column)
        return sorter.Order(sortTexts, sortTexts, sort.ascending);
    const SortColumn& tieTexts = SortsBySound(sort.tieColumn) ? static_cast<const SortColumn&>(soundKeys) : tieColumn;
    return sorter.Order(sortTexts, tieTexts, sort.ascending);
}

bool UserListModel::SortsBySound(int column) const
{
    // A column out of range, such as -1, sorts by its shown text, which CellView gives as empty.
    if (column < 0 || column >= static_cast<int>(m_columns.size()))
        return false;
    const int field = m_columns[static_cast<std::size_t>(column)].field;
    // The reading column always sorts by sound keys; the name column does so only while
    // m_nameSortsByReading holds.
    return field == kReadingField || (field == kNameField && m_nameSortsByReading);
}

ReadingSuggester& UserListModel::Suggester()
{
    if (!m_suggester)
        m_suggester = std::make_unique<ReadingSuggester>();
    return *m_suggester;
}

void UserListModel::EnsureSuggestions(std::span<const PersonId> people)
{
    // While the thread still runs, this blocks until it sets m_suggested, which it does even after
    // a stop or bad_alloc, so Unsuggested then sees its finished work.
    if (m_preparing.joinable() && !m_prepared)
        m_suggested.wait(false);
    const std::vector<PersonId> unsuggested = m_readings.Unsuggested(m_doc, people);
    if (unsuggested.empty())
        return;
    // Only a thread that stopped early leaves people unread: it must end
    // before the suggestions change under it.
    FinishPreparingFilter();
    m_readings.Suggest(m_doc, InMemoryOrder(unsuggested), Suggester());
}

void UserListModel::EnsureSortKeys(std::span<const PersonId> people)
{
    EnsureSuggestions(people);
    std::vector<PersonId> unkeyed;
    // An empty key means the person has not been keyed yet.
    for (const PersonId id : people)
        if (m_readings.KeyOf(id).empty())
            unkeyed.push_back(id);
    m_readings.MakeKeys(m_doc, InMemoryOrder(std::move(unkeyed)));
}

std::string_view UserListModel::SuggestedReading(PersonId id)
{
    // Passes a span of the single id.
    EnsureSuggestions({&id, 1});
    return m_readings.SuggestionOf(id);
}

bool UserListModel::SoundMatches(int row, const QuickFilter& filter)
{
    const UserRecord* shown = person(row);
    if (shown == nullptr)
        return false;
    const PersonId id = personId(row);
    EnsureSuggestions({&id, 1});
    return filter.Matches(FoldText(m_readings.SoundOf(id, *shown)));
}

void UserListModel::PutRowsInOrder(std::span<const std::uint32_t> order)
{
    // While every person of the group shows, the group's rows take the new
    // order in their own memory and keep it.
    m_groupOrderStale = m_rows.size() != m_groupRows.size();
    // An order that KeepsEveryRow accepts leaves the rows as they are.
    if (KeepsEveryRow(order))
        return;
    PersonRows filteredRows;
    // For example, order {2, 0, 1} over rows {a, b, c} gives {c, a, b}; with every row shown it is
    // built in m_groupRows' memory, swapped into m_rows, and copied back, so both hold it.
    PersonRows& sorted = m_groupOrderStale ? filteredRows : m_groupRows;
    sorted.resize(order.size());
    for (std::size_t row = 0; row < order.size(); ++row)
        sorted[row] = m_rows[order[row]];
    m_rows.swap(sorted);
    if (!m_groupOrderStale)
        m_groupRows = m_rows;
}

void UserListModel::Sort(const RowSort& sort)
{
    RowSorter sorter;
    const std::span<const std::uint32_t> order = SortOrder(sort, sorter);
    m_needsSort = false;
    // Nothing moves, so views get no layout signals.
    if (KeepsEveryRow(order)) {
        PutRowsInOrder(order);
        return;
    }
    emit layoutAboutToBeChanged();
    // Only the few rows that selections and the current row hold on to
    // need their new places.
    const QModelIndexList before = persistentIndexList();
    // Only old rows that a persistent index holds are looked up: with the selection on old rows 5
    // and 9 and order[0] == 9, newRowOf gets 9 → 0 and 5 → its own place.
    std::vector<bool> held(m_rows.size());
    for (const QModelIndex& index : before)
        held[static_cast<std::size_t>(index.row())] = true;
    std::unordered_map<std::uint32_t, int> newRowOf;
    // The whole order is scanned only when some persistent index exists.
    if (!before.isEmpty())
        for (std::size_t i = 0; i < order.size(); ++i)
            if (held[order[i]])
                newRowOf.emplace(order[i], static_cast<int>(i));
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before)
        after.push_back(this->index(newRowOf.at(static_cast<std::uint32_t>(index.row())), index.column()));
    PutRowsInOrder(order);
    // The indexes move before layoutChanged, so the views find the selection and the current row
    // on the same people.
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

void UserListModel::SetFilter(QuickFilter filter)
{
    // Cleared here and set again only when the filter widens from a stale group order.
    m_needsSort = false;
    // Two inactive filters change nothing and cause no relayout.
    if (!filter.IsActive() && !m_filter.IsActive())
        return;
    const bool narrows = filter.Narrows(m_filter);
    m_filter = std::move(filter);
    // A narrowing filter tests only the rows shown now and keeps their order; any other filter
    // starts again from the whole group.
    if (narrows) {
        ShowRows(FilterRows(m_rows));
        return;
    }
    m_needsSort = m_groupOrderStale;
    ShowRows(FilterRows(m_groupRows));
}

UserListModel::PersonRows UserListModel::FilterRows(std::span<const PersonId> rows)
{
    PersonRows shown;
    if (!m_filter.IsActive()) {
        shown.assign(rows.begin(), rows.end());
    } else {
        // Folds rows not yet in the index, joining the background thread first.
        IndexMissing(rows);
        // For example, with a RowLimit of 16000, under 1000 rows are tested one by one, while 5000
        // rows are found in a single MatchingRows pass.
        if (rows.size() < m_filterIndex.RowLimit() / kFewRowsPart) {
            for (const PersonId id : rows)
                if (m_filterIndex.Matches(IndexKey(id), m_filter))
                    shown.push_back(id);
        } else {
            const std::vector<bool> matched = m_filterIndex.MatchingRows(m_filter);
            for (const PersonId id : rows)
                if (matched[IndexKey(id)])
                    shown.push_back(id);
        }
    }
    // The kana row applies after the text filter, by each person's sort key, so keys are made only
    // for the rows the text filter left.
    if (m_kanaRow) {
        EnsureSortKeys(shown);
        std::erase_if(shown, [&](PersonId id) { return KanaRowOfKey(m_readings.KeyOf(id)) != *m_kanaRow; });
    }
    return shown;
}

void UserListModel::SetKanaRow(std::optional<KanaRow> row)
{
    // The same kana row again causes no relayout.
    if (row == m_kanaRow)
        return;
    m_kanaRow = row;
    m_needsSort = m_groupOrderStale;
    ShowRows(FilterRows(m_groupRows));
}

void UserListModel::PrepareFilter()
{
    // A running thread is left to finish; a finished one is joined so a new one can start.
    if (m_preparing.joinable()) {
        if (!m_prepared)
            return;
        m_preparing.join();
    }
    m_restartPreparing = false;
    std::vector<PersonId> unsuggested = m_readings.Unsuggested(m_doc, m_doc.People());
    std::vector<PersonId> missing = MissingFromIndex(m_groupRows);
    if (unsuggested.empty() && missing.empty())
        return;
    // Both flags are reset before the thread starts, so waiters block until it sets them;
    // m_suggested starts true when nobody needs a suggestion.
    m_prepared = false;
    m_suggested = unsuggested.empty();
    // The group names and columns are copied: the document may change the
    // names before it says so.
    m_preparing = std::jthread([this, unsuggested = std::move(unsuggested), missing = std::move(missing),
                                columns = m_columns, groups = m_doc.GroupTree()](const std::stop_token& stop) {
        try {
            if (!unsuggested.empty())
                m_readings.Suggest(m_doc, unsuggested, Suggester(), stop);
        } catch (const std::bad_alloc&) {
            // Whoever needs the suggestions reads what is left, or says it cannot.
        }
        // Set even after a stop or a failure, so every wait in EnsureSuggestions ends; notify_all
        // wakes the waiters.
        m_suggested = true;
        m_suggested.notify_all();
        try {
            FoldPeople(m_doc, missing, columns, groups, m_readings, m_filterIndex, stop);
        } catch (const std::bad_alloc&) {
            // The keystroke folds what is missing, or says it cannot.
        }
        // Read by PrepareFilter, StopPreparingFilter and EnsureSuggestions to tell a finished
        // thread from a running one.
        m_prepared = true;
    });
}

void UserListModel::StopPreparingFilter()
{
    if (!m_preparing.joinable())
        return;
    // Unfinished work is noted so that DocumentChanged queues a new PrepareFilter.
    m_restartPreparing = !m_prepared;
    // The join waits for the thread to notice the stop, at the latest after the person it is
    // folding.
    m_preparing.request_stop();
    m_preparing.join();
}

void UserListModel::FinishPreparingFilter()
{
    if (m_preparing.joinable())
        m_preparing.join();
}

std::vector<PersonId> UserListModel::MissingFromIndex(std::span<const PersonId> rows) const
{
    std::vector<PersonId> missing;
    for (const PersonId id : rows)
        if (!m_filterIndex.Contains(IndexKey(id)))
            missing.push_back(id);
    return InMemoryOrder(std::move(missing));
}

void UserListModel::IndexMissing(std::span<const PersonId> rows)
{
    // The background fold must end first so that the two folds never write the index at once.
    FinishPreparingFilter();
    const std::vector<PersonId> missing = MissingFromIndex(rows);
    // Suggestions come before the fold because FoldPerson adds each person's sound as a cell.
    EnsureSuggestions(missing);
    FoldPeople(m_doc, missing, m_columns, m_doc.GroupTree(), m_readings, m_filterIndex);
}

void UserListModel::ShowRows(PersonRows rows)
{
    // Replaces the rows while keeping persistent indexes on the same people; an index whose person
    // is no longer shown becomes invalid and leaves the selection.
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    std::vector<PersonId> people;
    people.reserve(static_cast<std::size_t>(before.size()));
    std::unordered_map<PersonId, int, PersonIdHash> newRowOf;
    for (const QModelIndex& index : before) {
        // The people are read by their old rows before m_rows is replaced.
        people.push_back(m_rows[static_cast<std::size_t>(index.row())]);
        newRowOf.emplace(people.back(), -1);
    }
    if (!newRowOf.empty())
        for (std::size_t row = 0; row < rows.size(); ++row)
            if (const auto found = newRowOf.find(rows[row]); found != newRowOf.end())
                found->second = static_cast<int>(row);
    m_rows = std::move(rows);
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const int row = newRowOf.at(people[static_cast<std::size_t>(i)]);
        // A person not found kept -1 and gets an invalid index.
        after.push_back(row < 0 ? QModelIndex() : index(row, before[i].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

void UserListModel::DocumentAboutToChange(const ChangeNotice& notice)
{
    // The thread stops before any change so it reads no person while the document changes it.
    StopPreparingFilter();
    switch (notice.kind) {
    case DocumentChange::PeopleReset:
        // A reset drops the whole index and every reading, which are rebuilt on demand.
        beginResetModel();
        m_rows.clear();
        m_groupRows.clear();
        m_filterIndex.Clear();
        m_readings.Clear();
        endResetModel();
        break;
    case DocumentChange::PeopleUpdated:
        // The names are kept so that DocumentChanged can tell which updated people were renamed.
        m_namesBeforeChange.clear();
        for (const PersonId id : notice.people)
            if (const UserRecord* person = m_doc.Person(id))
                m_namesBeforeChange.emplace_back(id, person->name());
        break;
    case DocumentChange::PeopleRemoved:
        // The rows go before the document drops the people, so no view holds a row of someone
        // gone.
        RemoveRows({notice.people.begin(), notice.people.end()});
        break;
    default:
        break;
    }
}

void UserListModel::DocumentChanged(const ChangeNotice& notice)
{
    // New people get their suggestions in the background too.
    if (m_restartPreparing || notice.kind == DocumentChange::PeopleAdded) {
        m_restartPreparing = false;
        QMetaObject::invokeMethod(this, &UserListModel::PrepareFilter, Qt::QueuedConnection);
    }
    switch (notice.kind) {
    case DocumentChange::PeopleAdded:
        AppendRows({notice.people.begin(), notice.people.end()});
        break;
    case DocumentChange::PeopleUpdated:
        for (const auto& [id, name] : m_namesBeforeChange)
            if (const UserRecord* person = m_doc.Person(id))
                m_readings.Forget(id, person->name() != name);
        m_namesBeforeChange.clear();
        // Updated people also go through ShowUpdates for repaint, leaving and joining.
        [[fallthrough]];
    case DocumentChange::MemoChanged:
        // A new memo changes what the information pane says of the row.
        ShowUpdates({notice.people.begin(), notice.people.end()});
        break;
    case DocumentChange::GroupsReset:
    case DocumentChange::GroupAdded:
    case DocumentChange::GroupUpdated:
    case DocumentChange::GroupRemoved:
        // The group-name column shows the new names.
        m_filterIndex.Clear();
        // Skips the signal on an empty table, where index(-1, -1) would be invalid.
        if (!m_rows.empty() && !m_columns.empty())
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
        break;
    default:
        break;
    }
}

void UserListModel::RemoveRows(const std::vector<PersonId>& people)
{
    const PersonIdSet gone(people.begin(), people.end());
    std::erase_if(m_groupRows, [&](PersonId id) { return gone.contains(id); });
    // Consecutive removed rows form one run: rows 3, 4, 5 and 9 give runs (3, 5) and (9, 9).
    std::vector<std::pair<int, int>> runs;  // first and last row of each run
    for (int row = 0; row < rowCount(); ++row) {
        if (!gone.contains(m_rows[static_cast<std::size_t>(row)]))
            continue;
        if (!runs.empty() && runs.back().second == row - 1)
            runs.back().second = row;
        else
            runs.emplace_back(row, row);
    }
    if (runs.empty())
        return;
    // Over 32 runs, one reset replaces the removals and the selection is lost.
    if (runs.size() > kMaxRemovedRuns) {
        beginResetModel();
        std::erase_if(m_rows, [&](PersonId id) { return gone.contains(id); });
        endResetModel();
        return;
    }
    // Runs are removed from the last to the first, so the earlier runs keep their row numbers.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        beginRemoveRows({}, run->first, run->second);
        m_rows.erase(m_rows.begin() + run->first, m_rows.begin() + run->second + 1);
        endRemoveRows();
    }
}

void UserListModel::AppendRows(const std::vector<PersonId>& people)
{
    // Only people the document holds and the group shows are added, at the end, unsorted and
    // whatever the filter.
    std::vector<PersonId> shown;
    for (const PersonId id : people)
        if (const UserRecord* record = m_doc.Person(id); record != nullptr && IsShown(*record))
            shown.push_back(id);
    if (shown.empty())
        return;
    m_groupRows.insert(m_groupRows.end(), shown.begin(), shown.end());
    beginInsertRows({}, rowCount(), rowCount() + static_cast<int>(shown.size()) - 1);
    m_rows.insert(m_rows.end(), shown.begin(), shown.end());
    endInsertRows();
}

void UserListModel::ShowUpdates(const std::vector<PersonId>& people)
{
    // People that left the group go; people that joined it come at the end,
    // in view whatever the filter; the rest are painted anew and stay where
    // they are, shown or not.
    const PersonIdSet changed(people.begin(), people.end());
    // Only people already in the index are refolded; the others are folded when a filter first
    // needs them.
    std::vector<PersonId> indexed;
    for (const PersonId id : people)
        if (m_filterIndex.Contains(IndexKey(id)))
            indexed.push_back(id);
    EnsureSuggestions(indexed);
    for (const PersonId id : indexed)
        FoldPerson(m_doc, id, m_columns, m_doc.GroupTree(), m_readings, m_filterIndex);
    std::vector<PersonId> leaving;
    PersonIdSet listed;
    // listed gathers changed people that were in the group; those no longer shown by it leave.
    for (const PersonId id : m_groupRows) {
        if (!changed.contains(id))
            continue;
        listed.insert(id);
        if (!IsShown(*m_doc.Person(id)))
            leaving.push_back(id);
    }
    // The repaint uses the row numbers before RemoveRows changes them, so it comes first.
    for (int row = 0; row < rowCount(); ++row) {
        const PersonId id = m_rows[static_cast<std::size_t>(row)];
        if (changed.contains(id) && IsShown(*m_doc.Person(id)))
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
    RemoveRows(leaving);
    std::vector<PersonId> joining;
    // Changed people that were not in the group are passed on; AppendRows keeps only those it now
    // shows.
    for (const PersonId id : people)
        if (!listed.contains(id))
            joining.push_back(id);
    AppendRows(joining);
}

const UserRecord* UserListModel::person(int row) const
{
    if (row < 0 || row >= rowCount())
        return nullptr;
    return m_doc.Person(m_rows[static_cast<std::size_t>(row)]);
}

std::string UserListModel::CellText(int row, int column) const
{
    return std::string(CellView(row, column));
}

std::string_view UserListModel::CellView(int row, int column) const
{
    const UserRecord* shown = person(row);
    if (shown == nullptr || column < 0 || column >= static_cast<int>(m_columns.size()))
        return {};
    // Only the group-name field needs the directory's name; every other field passes an empty
    // view.
    constexpr int kGroupNameField = 2;
    const int field = m_columns[static_cast<std::size_t>(column)].field;
    // The name stays in the model's directory; a view of it outlives this call.
    const std::string_view groupName =
        field == kGroupNameField ? std::string_view(m_doc.GroupTree().NameOf(shown->groupCode())) : std::string_view();
    return ShownFieldText(*shown, field, groupName);
}

int UserListModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: no item has children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int UserListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant UserListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return ToQString(cp932::CharacterPrefix(CellView(index.row(), index.column()), kMaxShownCellBytes));
    // The icon shows only in the first column; a missing person or a sex value outside the icons
    // gives none.
    if (role == Qt::DecorationRole && index.column() == 0) {
        const UserRecord* shown = person(index.row());
        const int sex = shown == nullptr ? -1 : shown->sex();
        if (sex >= 0 && sex < static_cast<int>(m_sexIcons.size()))
            return m_sexIcons[static_cast<std::size_t>(sex)];
    }
    return {};
}

QVariant UserListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display headers have text, one per column.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0
        || section >= static_cast<int>(m_columns.size()))
        return {};
    return ToQString(m_columns[static_cast<std::size_t>(section)].title);
}

Qt::ItemFlags UserListModel::flags(const QModelIndex& index) const
{
    // Rows can be dragged onto a group of the tree.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled : Qt::NoItemFlags;
}

}  // namespace kavel
