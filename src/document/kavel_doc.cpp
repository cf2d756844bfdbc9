/*
 * Holds the book in memory and keeps it matched to the files: each edit stages the full record
 * file, plus settings, memo or shortcut files as needed, in a BookChange and commits it before
 * memory changes. Each memory change sits between AboutToChange and Changed. People live in
 * m_records by id, with m_present marking deletions and m_ids giving file order. People read from
 * lines borrow packed texts from shared large buffers. Groups are held as m_groups and as m_tree,
 * which is reread from the committed settings bytes and decides group numbers.
 */
#include "document/kavel_doc.h"

#include "document/book_change.h"
#include "document/field_titles.h"
#include "document/group_entries.h"
#include "document/memo_file.h"
#include "document/user_file.h"
#include "platform/file_error.h"
#include "storage/program_files.h"
#include "storage/records.h"

#include <algorithm>

namespace kavel {

namespace {

// A person id is the index of its slot in m_records and m_present.
std::size_t SlotOf(PersonId id)
{
    return static_cast<std::size_t>(id);
}

// The size of the buffers for the texts of people read from lines; a person
// of more gets a buffer of its own.
constexpr std::size_t kTextBufferSize = std::size_t{4} << 20;

}  // namespace

CKavelDoc::CKavelDoc() = default;
CKavelDoc::~CKavelDoc() = default;

void CKavelDoc::AddObserver(DocumentObserver& observer)
{
    m_observers.push_back(&observer);
}

void CKavelDoc::RemoveObserver(DocumentObserver& observer)
{
    // Erases every copy of the pointer, so an observer added twice goes with one call.
    std::erase(m_observers, &observer);
}

void CKavelDoc::AboutToChange(const ChangeNotice& notice)
{
    // The loop runs over a copy, so an observer may add or remove observers while being notified
    // without breaking the iteration.
    for (DocumentObserver* observer : std::vector(m_observers))
        observer->DocumentAboutToChange(notice);
}

void CKavelDoc::Changed(const ChangeNotice& notice)
{
    for (DocumentObserver* observer : std::vector(m_observers))
        observer->DocumentChanged(notice);
}

UserFileLoad CKavelDoc::LoadUsers()
{
    // Observers hear of the reset before the old people are freed, and hear once for the whole
    // load, not once per person.
    const ChangeNotice reset{DocumentChange::PeopleReset};
    AboutToChange(reset);
    ForgetPeople();

    m_nFormatVersion = ReadFormatVersion();
    // Files below version 2 have no code column, so each person read gets a new code.
    const bool hasCode = m_nFormatVersion >= 2;
    std::unordered_set<std::string> codes;
    // For a file without codes, the set starts with the group codes, and MakeIdentifier adds each
    // new code to it. Each line then checks a hash set instead of scanning the growing book.
    if (!hasCode) {
        for (const GroupRecord& group : m_groups)
            codes.insert(group.code);
        m_codesBeingLoaded = &codes;
    }
    // The guard clears the pointer to the local set and the loading flag even when reading throws,
    // because the set dies with this frame.
    struct EndLoading {
        CKavelDoc* doc;
        ~EndLoading()
        {
            doc->m_codesBeingLoaded = nullptr;
            doc->m_loading = false;
        }
    } end{this};
    // While m_loading is set, AppendPerson sends no per-person notices.
    m_loading = true;
    UserFileLoad load = ReadUserFile([&](std::string_view line) { AddUserFromLine(line, hasCode); });
    if (load.status == LoadStatus::Failed) {
        // What was read is not the book.
        ForgetPeople();
        // Remembering the failed load makes StageBook refuse every later save, so the partly read
        // file is never written over.
        m_failedLoad = load;
    } else {
        // A good load clears any earlier failure and returns the unused tail of the last text
        // buffer.
        m_failedLoad.reset();
        GiveBackTextRoom();
    }
    // Memos and shortcuts are read whether or not the record file loaded.
    MemoFiles memos = LoadMemoFiles();
    m_memos = std::move(memos.textOfCode);
    m_unreadableMemos = std::move(memos.unreadable);
    m_shortcutFile = profile::Snapshot::Load(ResolveProfilePath(kShortcutFile));
    Changed(reset);
    return load;
}

void CKavelDoc::ForgetPeople()
{
    m_ids.clear();
    m_ids.shrink_to_fit();
    m_present.clear();
    m_present.shrink_to_fit();
    // Records are cleared before the buffers their borrowed texts point into.
    m_records.clear();
    m_textBuffers.clear();
    m_textFree = nullptr;
    m_textBufferRoom = 0;
}

char* CKavelDoc::ReserveTextBlock(std::size_t size)
{
    // Every block starts at an even address, as a person borrowing it needs.
    size += size % 2;
    // A block larger than a whole buffer gets its own buffer. That buffer is inserted before the
    // one being filled, so back() stays the buffer m_textFree points into, which GiveBackTextRoom
    // relies on.
    if (size > kTextBufferSize) {
        // The buffer being filled stays the last one.
        const auto before = m_textFree == nullptr ? m_textBuffers.end() : m_textBuffers.end() - 1;
        return m_textBuffers.emplace(before, size)->data();
    }
    // When the block does not fit, a fresh buffer is started and the rest of the old one stays
    // unused. For example, with 10 bytes left and a 20-byte block, the new buffer keeps 4,194,284
    // bytes of room.
    if (size > m_textBufferRoom) {
        m_textFree = m_textBuffers.emplace_back(kTextBufferSize).data();
        m_textBufferRoom = kTextBufferSize;
    }
    char* block = m_textFree;
    m_textFree += size;
    m_textBufferRoom -= size;
    return block;
}

void CKavelDoc::SaveUsers() const
{
    BookChange change;
    // Saving is staging the book with no new people and committing it.
    StageBookWith(change, {});
    change.Commit();
}

void CKavelDoc::StageBook(BookChange& change, std::size_t count,
                          const std::function<const UserRecord&(std::size_t place)>& at) const
{
    // After a failed load, any staging of the record file raises the load's path and reason.
    if (m_failedLoad)
        throw FileError(m_failedLoad->path, m_failedLoad->reason);
    change.WritePeople({count, at});
}

void CKavelDoc::StageBookWith(BookChange& change, std::span<const UserRecord> newPeople) const
{
    const std::size_t kept = m_ids.size();
    StageBook(change, kept + newPeople.size(), [&](std::size_t place) -> const UserRecord& {
        // Places below `kept` take the current people in file order, and the rest take the new
        // ones. With 3 kept and 2 new, places 3 and 4 are newPeople[0] and newPeople[1].
        return place < kept ? m_records[SlotOf(m_ids[place])] : newPeople[place - kept];
    });
}

void CKavelDoc::StagePages(BookChange& change, std::string_view code, const PersonPages& pages) const
{
    const std::string key(code);
    if (pages.memo) {
        const auto held = m_memos.find(key);
        const bool exists = held != m_memos.end();
        // The memo is staged only when no memo is held or the text differs; `exists` tells
        // WriteMemo whether a file is being replaced.
        if (!exists || held->second != *pages.memo) {
            // A memo file that could not be read is never staged over; its stored reason is raised
            // instead.
            if (const auto unreadable = m_unreadableMemos.find(key); unreadable != m_unreadableMemos.end())
                throw FileError(*MemoFilePath(code), unreadable->second);
            change.WriteMemo(code, *pages.memo, exists);
        }
    }
    // Shortcuts are staged only when the list differs from the one in the held shortcut file.
    if (pages.shortcuts && ShortcutsOf(m_shortcutFile, code) != *pages.shortcuts) {
        WriteShortcuts(change.ShortcutFile(), code, *pages.shortcuts);
    }
}

void CKavelDoc::TakePages(PersonId id, PersonPages pages, BookChange& change)
{
    const std::string code(Person(id)->code());
    // This runs after the commit. Memo(code) is empty when none is held, so an empty memo for a
    // code without one changes nothing.
    if (pages.memo && Memo(code) != *pages.memo) {
        const ChangeNotice notice{DocumentChange::MemoChanged, {&id, 1}};
        AboutToChange(notice);
        // An empty memo where no file was held adds no entry, and a code without a memo file path
        // is not stored.
        const bool keepsNoFile = pages.memo->empty() && !m_memos.contains(code);
        if (!keepsNoFile && MemoFilePath(code))
            m_memos[code] = std::move(*pages.memo);
        Changed(notice);
    }
    if (pages.shortcuts && ShortcutsOf(m_shortcutFile, code) != *pages.shortcuts) {
        const ChangeNotice notice{DocumentChange::ShortcutsChanged, {&id, 1}};
        AboutToChange(notice);
        // The held shortcut file is rebuilt from the bytes just committed rather than patched.
        m_shortcutFile = profile::Snapshot::FromBytes(change.ShortcutFile().Bytes());
        Changed(notice);
    }
}

std::optional<PersonId> CKavelDoc::AddUserFromLine(std::string_view line, bool hasCode)
{
    if (line.empty())
        return std::nullopt;
    std::string_view rest = line;
    UserTexts texts{};
    // Column order is the code (only with hasCode), name, group code, sex read as a leading
    // number, and then the texts from BloodType on.
    if (hasCode)
        texts[static_cast<std::size_t>(UserText::Code)] = SplitQuotedField(rest);
    texts[static_cast<std::size_t>(UserText::Name)] = SplitQuotedField(rest);
    texts[static_cast<std::size_t>(UserText::GroupCode)] = SplitQuotedField(rest);
    const int sex = LeadingNumber(SplitQuotedField(rest));
    for (std::size_t field = static_cast<std::size_t>(UserText::BloodType); field < kUserTextCount; ++field)
        texts[field] = SplitQuotedField(rest);

    std::string newCode;
    if (!hasCode) {
        newCode = MakeIdentifier();
        texts[static_cast<std::size_t>(UserText::Code)] = newCode;
    }
    // The packed texts and sex go into a block from the shared buffers, and the record only
    // borrows them.
    char* block = ReserveTextBlock(UserRecord::PackedSize(texts, sex));
    UserRecord::Pack(texts, sex, block);
    return AppendPerson(UserRecord::Borrowing(block));
}

void CKavelDoc::GiveBackTextRoom() noexcept
{
    // kTextBufferSize - m_textBufferRoom is the used part of the last buffer. With 1,000,000 bytes
    // of room left, 3,194,304 bytes are kept and the rest is handed back.
    if (m_textFree != nullptr)
        m_textBuffers.back().GiveBackAfter(kTextBufferSize - m_textBufferRoom);
}

PersonId CKavelDoc::AddUser(UserRecord person, PersonPages pages)
{
    BookChange change;
    StageBookWith(change, {&person, 1});
    StagePages(change, person.code(), pages);
    // If Commit raises, nothing in memory has changed yet.
    change.Commit();
    const PersonId id = AppendPerson(std::move(person));
    // The pages are taken after the append, because TakePages reads the person's code through its
    // id.
    TakePages(id, std::move(pages), change);
    return id;
}

PersonId CKavelDoc::AppendPerson(UserRecord person)
{
    // An id is the count of slots ever filled, deleted ones included, so ids are never reused.
    const auto id = static_cast<PersonId>(m_records.size());
    const ChangeNotice added{DocumentChange::PeopleAdded, {&id, 1}};
    if (!m_loading)
        AboutToChange(added);
    m_records.push_back(std::move(person));
    m_present.push_back(true);
    m_ids.push_back(id);
    if (!m_loading)
        Changed(added);
    return id;
}

const UserRecord* CKavelDoc::Person(PersonId id) const
{
    const std::size_t slot = SlotOf(id);
    // Null for an id past the slots or for a deleted person.
    return slot < m_present.size() && m_present[slot] ? &m_records[slot] : nullptr;
}

UserRecord* CKavelDoc::MutablePerson(PersonId id)
{
    const std::size_t slot = SlotOf(id);
    return slot < m_present.size() && m_present[slot] ? &m_records[slot] : nullptr;
}

void CKavelDoc::UpdateUser(PersonId id, UserRecord person, PersonPages pages)
{
    UserRecord* stored = MutablePerson(id);
    if (stored == nullptr)
        return;
    BookChange change;
    StageBook(change, m_ids.size(), [&](std::size_t place) -> const UserRecord& {
        // The file is staged with the new record in the updated person's place and all others
        // unchanged.
        return m_ids[place] == id ? person : m_records[SlotOf(m_ids[place])];
    });
    // Pages are staged under the code of the record still stored.
    StagePages(change, stored->code(), pages);
    change.Commit();
    const ChangeNotice updated{DocumentChange::PeopleUpdated, {&id, 1}};
    AboutToChange(updated);
    *stored = std::move(person);
    Changed(updated);
    TakePages(id, std::move(pages), change);
}

std::vector<PersonId> CKavelDoc::PeopleStillHere(std::span<const PersonId> people) const
{
    std::vector<PersonId> present;
    // seen is indexed safely because Person has already rejected ids past m_present.
    std::vector<bool> seen(m_present.size());
    for (const PersonId id : people) {
        // Keeps the first occurrence and the input order: [5, 2, 5] with 2 deleted gives [5].
        if (Person(id) == nullptr || seen[SlotOf(id)])
            continue;
        seen[SlotOf(id)] = true;
        present.push_back(id);
    }
    return present;
}

void CKavelDoc::UpdateUsers(std::vector<std::pair<PersonId, UserRecord>> people)
{
    std::unordered_map<std::size_t, UserRecord> records;
    std::vector<PersonId> updated;
    for (auto& [id, record] : people)
        if (Person(id) != nullptr && records.emplace(SlotOf(id), std::move(record)).second)
            updated.push_back(id);
    // Nothing is written when no listed person is still here.
    if (updated.empty())
        return;
    BookChange change;
    StageBook(change, m_ids.size(), [&](std::size_t place) -> const UserRecord& {
        const std::size_t slot = SlotOf(m_ids[place]);
        const auto found = records.find(slot);
        // Updated people come from the map; all others come from memory.
        return found == records.end() ? m_records[slot] : found->second;
    });
    change.Commit();
    const ChangeNotice notice{DocumentChange::PeopleUpdated, updated};
    AboutToChange(notice);
    for (auto& [slot, record] : records)
        m_records[slot] = std::move(record);
    Changed(notice);
}

void CKavelDoc::MoveUsersToGroup(std::span<const PersonId> people, std::string_view groupCode)
{
    std::vector<std::pair<PersonId, UserRecord>> moved;
    for (const PersonId id : PeopleStillHere(people)) {
        // Each person is copied with only the group code changed, and all are saved as one change
        // through UpdateUsers.
        UserRecord record = *Person(id);
        record.setText(UserText::GroupCode, groupCode);
        moved.emplace_back(id, std::move(record));
    }
    UpdateUsers(std::move(moved));
}

void CKavelDoc::DeleteUsers(std::span<const PersonId> people)
{
    const std::vector<PersonId> removed = PeopleStillHere(people);
    if (removed.empty())
        return;
    // goes marks the removed slots so that staying keeps the remaining ids in file order.
    std::vector<bool> goes(m_present.size());
    for (const PersonId id : removed)
        goes[SlotOf(id)] = true;
    std::vector<PersonId> staying;
    staying.reserve(m_ids.size() - removed.size());
    for (const PersonId id : m_ids)
        if (!goes[SlotOf(id)])
            staying.push_back(id);
    BookChange change;
    StageBook(change, staying.size(),
              [&](std::size_t place) -> const UserRecord& { return m_records[SlotOf(staying[place])]; });
    change.Commit();

    const ChangeNotice notice{DocumentChange::PeopleRemoved, removed};
    AboutToChange(notice);
    for (const PersonId id : removed) {
        // The slots stay in m_records, marked absent and emptied, so other ids keep their meaning.
        // No person's memo is touched.
        m_present[SlotOf(id)] = false;
        m_records[SlotOf(id)] = UserRecord();
    }
    m_ids.assign(staying.begin(), staying.end());
    Changed(notice);
}

// Nothing is written to disk. Observers hear a people reset and then a groups reset.
void CKavelDoc::DeleteAllUsers()
{
    const ChangeNotice people{DocumentChange::PeopleReset};
    AboutToChange(people);
    ForgetPeople();
    Changed(people);
    const ChangeNotice groups{DocumentChange::GroupsReset};
    AboutToChange(groups);
    m_groups.clear();
    m_selectedGroupCode.reset();
    Changed(groups);
}

const std::string& CKavelDoc::Memo(std::string_view code) const
{
    // A static empty string keeps the returned reference valid when no memo is held.
    static const std::string kNone;
    const auto found = m_memos.find(code);
    return found == m_memos.end() ? kNone : found->second;
}

std::vector<Shortcut> CKavelDoc::Shortcuts(std::string_view code) const
{
    return ShortcutsOf(m_shortcutFile, code);
}

std::string CKavelDoc::GetUserFieldText(PersonId id, int field)
{
    const UserRecord* person = Person(id);
    if (person == nullptr)
        return {};
    constexpr int kGroupNameField = 2;
    // Only field 2 gets a group name, which is looked up in m_tree and also updates LastGroupCode
    // and LastGroupName; other fields get an empty extra text.
    return FieldText(*person, field, field == kGroupNameField ? LookUpGroupName(person->groupCode()) : "");
}

std::string CKavelDoc::GetUserFieldText(const UserRecord* person, int field, const GroupDirectory& groups) const
{
    if (person == nullptr)
        return {};
    // This overload takes names from the given directory and leaves the last-lookup fields alone.
    return FieldText(*person, field, groups.NameOf(person->groupCode()));
}

std::string CKavelDoc::GetDefaultTitle(int field)
{
    return DefaultFieldTitle(field);
}

void CKavelDoc::LoadGroups()
{
    const ChangeNotice reset{DocumentChange::GroupsReset};
    AboutToChange(reset);
    m_tree = GroupDirectory::Load();
    // The in-memory groups are taken from the freshly read tree, and any selection is dropped.
    m_groups = m_tree.Groups();
    m_selectedGroupCode.reset();
    Changed(reset);
}

GroupDirectory CKavelDoc::TreeOnDisk(BookChange& change)
{
    // Reads [tree] from the settings bytes the change holds, so numbers come from the file as it
    // stands and, after Commit, include the change.
    return GroupDirectory(profile::Snapshot::FromBytes(change.Settings().Bytes()));
}

void CKavelDoc::TakeTree(BookChange& change)
{
    m_tree = TreeOnDisk(change);
}

const GroupRecord* CKavelDoc::FindGroup(std::string_view code) const
{
    const auto found = std::find_if(m_groups.begin(), m_groups.end(),
                                    [&](const GroupRecord& group) { return group.code == code; });
    return found == m_groups.end() ? nullptr : &*found;
}

std::string CKavelDoc::AddGroup(GroupRecord group)
{
    group.code = MakeIdentifier();
    BookChange change;
    // The group takes the first free number in the settings the change will replace.
    WriteGroupEntries(change.Settings(), FirstFreeGroupNumber(TreeOnDisk(change)), {&group, 1});
    change.Commit();
    TakeTree(change);
    const std::string code = group.code;
    const ChangeNotice added{DocumentChange::GroupAdded, {}, code};
    AboutToChange(added);
    m_groups.push_back(std::move(group));
    Changed(added);
    return code;
}

bool CKavelDoc::UpdateGroup(std::string_view code, const GroupRecord& group)
{
    const auto found = std::find_if(m_groups.begin(), m_groups.end(),
                                    [&](const GroupRecord& record) { return record.code == code; });
    if (found == m_groups.end())
        return false;
    BookChange change;
    // The number comes from the settings on disk, not m_tree. A code missing there writes nothing
    // and returns false.
    const std::optional<int> number = TreeOnDisk(change).NumberOf(code);
    if (!number)
        return false;
    WriteGroupTexts(change.Settings(), *number, group);
    change.Commit();
    TakeTree(change);
    const std::string key(code);
    const ChangeNotice updated{DocumentChange::GroupUpdated, {}, key};
    AboutToChange(updated);
    // Only name, memo and URL are copied; the group keeps its code.
    found->name = group.name;
    found->memo = group.memo;
    found->url = group.url;
    Changed(updated);
    return true;
}

void CKavelDoc::DeleteGroup(std::string_view code)
{
    if (FindGroup(code) == nullptr)
        return;
    BookChange change;
    try {
        const GroupDirectory tree = TreeOnDisk(change);
        // When [tree] no longer lists the code, nothing is written, but the group still leaves
        // memory. People keep the group code they had.
        if (const std::optional<int> number = tree.NumberOf(code)) {
            RemoveGroupEntry(change.Settings(), tree, *number);
            change.Commit();
            TakeTree(change);
        }
    } catch (const FileError& error) {
        // The error is raised again with a message saying the deletion could not be saved in front
        // of the original reason.
        throw FileError(error.path(), "グループの削除を保存できませんでした。" + error.reason());
    }
    const std::string key(code);
    const ChangeNotice removed{DocumentChange::GroupRemoved, {}, key};
    AboutToChange(removed);
    m_groups.erase(std::find_if(m_groups.begin(), m_groups.end(),
                                [&](const GroupRecord& record) { return record.code == key; }));
    // A selection of the deleted group goes back to none.
    if (m_selectedGroupCode == key)
        m_selectedGroupCode.reset();
    Changed(removed);
}

std::string CKavelDoc::LookUpGroupName(std::string_view code)
{
    const GroupDirectory::Entry& entry = m_tree.ByCode(code);
    // Records the found entry's code and name as the last lookup.
    m_strLastGroupCode = entry.code;
    m_strLastGroupName = entry.name;
    return entry.name;
}

std::string CKavelDoc::LookUpGroupUrl(std::string_view code)
{
    const GroupDirectory::Entry& entry = m_tree.ByCode(code);
    // The URL and memo lookups update only LastGroupCode and leave LastGroupName as it was.
    m_strLastGroupCode = entry.code;
    return entry.url;
}

std::string CKavelDoc::LookUpGroupMemo(std::string_view code)
{
    const GroupDirectory::Entry& entry = m_tree.ByCode(code);
    m_strLastGroupCode = entry.code;
    return entry.memo;
}

std::string CKavelDoc::LookUpGroupCode(std::string_view name)
{
    const GroupDirectory::Entry& entry = m_tree.ByName(name);
    m_strLastGroupName = entry.name;
    m_strLastGroupCode = entry.code;
    return entry.code;
}

std::optional<int> CKavelDoc::FindGroupNumber(std::string_view code)
{
    return m_tree.NumberOf(code);
}

std::string CKavelDoc::MakeIdentifier()
{
    // The maker is handed IsCodeInUse to reject candidates that are already in use.
    std::string code = m_identifiers.Make([this](std::string_view candidate) { return IsCodeInUse(candidate); });
    // Adding the code to the active set makes the next call treat it as taken.
    if (m_codesBeingLoaded != nullptr)
        m_codesBeingLoaded->insert(code);
    return code;
}

std::vector<std::string> CKavelDoc::MakeIdentifiers(std::size_t count)
{
    // One set of the codes in use instead of a pass over the book for each.
    std::unordered_set<std::string> codes;
    for (const PersonId id : m_ids)
        codes.emplace(m_records[SlotOf(id)].code());
    for (const GroupRecord& group : m_groups)
        codes.insert(group.code);
    for (const auto& [code, memo] : m_memos)
        codes.insert(code);
    // The local set replaces any outer one for these calls, so each new code is added to it and
    // the codes differ from each other. The outer pointer is restored on return or exception.
    std::unordered_set<std::string>* const outer = m_codesBeingLoaded;
    m_codesBeingLoaded = &codes;
    std::vector<std::string> made;
    made.reserve(count);
    try {
        while (made.size() < count)
            made.push_back(MakeIdentifier());
    } catch (...) {
        m_codesBeingLoaded = outer;
        throw;
    }
    m_codesBeingLoaded = outer;
    return made;
}

bool CKavelDoc::AddPeopleAndGroups(std::vector<GroupRecord> groups, std::vector<UserRecord> people,
                                   const std::unordered_map<std::string, std::string>& memos,
                                   const std::function<bool(std::size_t done, std::size_t total)>& step)
{
    BookChange change;
    if (!groups.empty())
        WriteGroupEntries(change.Settings(), FirstFreeGroupNumber(TreeOnDisk(change)), groups);
    for (std::size_t i = 0; i < people.size(); ++i) {
        // A stop returns before Commit, so the staged change is never committed and memory is
        // untouched.
        if (step && !step(i, people.size()))
            return false;
        const std::string code(people[i].code());
        if (const auto memo = memos.find(code); memo != memos.end())
            change.WriteMemo(code, memo->second, m_memos.contains(code));
    }
    StageBookWith(change, people);
    change.Commit();
    if (!groups.empty())
        TakeTree(change);

    for (GroupRecord& group : groups) {
        const std::string code = group.code;
        const ChangeNotice added{DocumentChange::GroupAdded, {}, code};
        AboutToChange(added);
        m_groups.push_back(std::move(group));
        Changed(added);
    }
    std::vector<PersonId> ids;
    ids.reserve(people.size());
    // The ids continue from the slot count, as AppendPerson would number them.
    for (std::size_t i = 0; i < people.size(); ++i)
        ids.push_back(static_cast<PersonId>(m_records.size() + i));
    const ChangeNotice notice{DocumentChange::PeopleAdded, ids};
    AboutToChange(notice);
    for (UserRecord& person : people) {
        const std::string code(person.code());
        // Only non-empty memo texts enter memory.
        if (const auto memo = memos.find(code); memo != memos.end() && !memo->second.empty())
            m_memos[code] = memo->second;
        m_records.push_back(std::move(person));
        m_present.push_back(true);
    }
    m_ids.insert(m_ids.end(), ids.begin(), ids.end());
    Changed(notice);
    return true;
}

bool CKavelDoc::IsCodeInUse(std::string_view code) const
{
    // While a set is active, only that set is consulted.
    if (m_codesBeingLoaded != nullptr)
        return m_codesBeingLoaded->contains(std::string(code));
    // Without a set, the people in the book, the groups and the memo codes are scanned. A deleted
    // person's code is free unless a memo holds it.
    return std::any_of(m_ids.begin(), m_ids.end(), [&](PersonId id) { return m_records[SlotOf(id)].code() == code; })
        || std::any_of(m_groups.begin(), m_groups.end(), [&](const GroupRecord& group) { return group.code == code; })
        || m_memos.contains(code);
}

}  // namespace kavel
