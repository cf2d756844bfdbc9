#include "document/kavel_doc.h"

#include "document/field_titles.h"
#include "document/user_file.h"
#include "platform/file_error.h"
#include "storage/program_files.h"
#include "storage/records.h"

#include <algorithm>

namespace kavel {

namespace {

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
    std::erase(m_observers, &observer);
}

void CKavelDoc::AboutToChange(const ChangeNotice& notice)
{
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
    const ChangeNotice reset{DocumentChange::PeopleReset};
    AboutToChange(reset);
    ForgetPeople();

    m_nFormatVersion = ReadFormatVersion();
    const bool hasCode = m_nFormatVersion >= 2;
    std::unordered_set<std::string> codes;
    if (!hasCode) {
        for (const GroupRecord& group : m_groups)
            codes.insert(group.code);
        m_codesBeingLoaded = &codes;
    }
    struct EndLoading {
        CKavelDoc* doc;
        ~EndLoading()
        {
            doc->m_codesBeingLoaded = nullptr;
            doc->m_loading = false;
        }
    } end{this};
    m_loading = true;
    UserFileLoad load = ReadUserFile([&](std::string_view line) { AddUserFromLine(line, hasCode); });
    if (load.status == LoadStatus::Failed) {
        // What was read is not the book.
        ForgetPeople();
        m_failedLoad = load;
    } else {
        m_failedLoad.reset();
        GiveBackTextRoom();
    }
    Changed(reset);
    return load;
}

void CKavelDoc::ForgetPeople()
{
    m_ids.clear();
    m_ids.shrink_to_fit();
    m_present.clear();
    m_present.shrink_to_fit();
    m_records.clear();
    m_textBuffers.clear();
    m_textFree = nullptr;
    m_textBufferRoom = 0;
}

char* CKavelDoc::ReserveTextBlock(std::size_t size)
{
    // Every block starts at an even address, as a person borrowing it needs.
    size += size % 2;
    if (size > kTextBufferSize) {
        // The buffer being filled stays the last one.
        const auto before = m_textFree == nullptr ? m_textBuffers.end() : m_textBuffers.end() - 1;
        return m_textBuffers.emplace(before, size)->data();
    }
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
    if (m_failedLoad)
        throw FileError(m_failedLoad->path, m_failedLoad->reason);
    WriteBookWith({});
}

void CKavelDoc::WriteBookWith(std::span<const UserRecord> newPeople) const
{
    const std::size_t kept = m_ids.size();
    WriteUserFile({kept + newPeople.size(), [&](std::size_t place) -> const UserRecord& {
                       return place < kept ? m_records[SlotOf(m_ids[place])] : newPeople[place - kept];
                   }});
}

std::optional<PersonId> CKavelDoc::AddUserFromLine(std::string_view line, bool hasCode)
{
    if (line.empty())
        return std::nullopt;
    std::string_view rest = line;
    UserTexts texts{};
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
    char* block = ReserveTextBlock(UserRecord::PackedSize(texts, sex));
    UserRecord::Pack(texts, sex, block);
    return AppendPerson(UserRecord::Borrowing(block));
}

void CKavelDoc::GiveBackTextRoom() noexcept
{
    if (m_textFree != nullptr)
        m_textBuffers.back().GiveBackAfter(kTextBufferSize - m_textBufferRoom);
}

PersonId CKavelDoc::AddUser(UserRecord person)
{
    return AppendPerson(std::move(person));
}

PersonId CKavelDoc::AppendPerson(UserRecord person)
{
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
    return slot < m_present.size() && m_present[slot] ? &m_records[slot] : nullptr;
}

UserRecord* CKavelDoc::MutablePerson(PersonId id)
{
    const std::size_t slot = SlotOf(id);
    return slot < m_present.size() && m_present[slot] ? &m_records[slot] : nullptr;
}

void CKavelDoc::UpdateUser(PersonId id, UserRecord person)
{
    UserRecord* stored = MutablePerson(id);
    if (stored == nullptr)
        return;
    const ChangeNotice updated{DocumentChange::PeopleUpdated, {&id, 1}};
    AboutToChange(updated);
    *stored = std::move(person);
    Changed(updated);
}

std::vector<PersonId> CKavelDoc::PeopleStillHere(std::span<const PersonId> people) const
{
    std::vector<PersonId> present;
    std::vector<bool> seen(m_present.size());
    for (const PersonId id : people) {
        if (Person(id) == nullptr || seen[SlotOf(id)])
            continue;
        seen[SlotOf(id)] = true;
        present.push_back(id);
    }
    return present;
}

void CKavelDoc::MoveUsersToGroup(std::span<const PersonId> people, std::string_view groupCode)
{
    const std::vector<PersonId> moved = PeopleStillHere(people);
    if (moved.empty())
        return;
    const ChangeNotice updated{DocumentChange::PeopleUpdated, moved};
    AboutToChange(updated);
    for (const PersonId id : moved)
        MutablePerson(id)->setText(UserText::GroupCode, groupCode);
    Changed(updated);
}

void CKavelDoc::DeleteUsers(std::span<const PersonId> people)
{
    const std::vector<PersonId> removed = PeopleStillHere(people);
    if (removed.empty())
        return;
    const ChangeNotice notice{DocumentChange::PeopleRemoved, removed};
    AboutToChange(notice);
    for (const PersonId id : removed) {
        m_present[SlotOf(id)] = false;
        m_records[SlotOf(id)] = UserRecord();
    }
    // One pass keeps the rest in file order, however many go.
    std::erase_if(m_ids, [this](PersonId id) { return !m_present[SlotOf(id)]; });
    Changed(notice);
}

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

std::string CKavelDoc::GetUserFieldText(PersonId id, int field)
{
    const UserRecord* person = Person(id);
    if (person == nullptr)
        return {};
    constexpr int kGroupNameField = 2;
    return FieldText(*person, field, field == kGroupNameField ? LookUpGroupName(person->groupCode()) : "");
}

std::string CKavelDoc::GetUserFieldText(const UserRecord* person, int field, const GroupDirectory& groups) const
{
    if (person == nullptr)
        return {};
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
    m_groups = GroupDirectory::Load().Groups();
    m_selectedGroupCode.reset();
    Changed(reset);
}

const GroupRecord* CKavelDoc::FindGroup(std::string_view code) const
{
    const auto found = std::find_if(m_groups.begin(), m_groups.end(),
                                    [&](const GroupRecord& group) { return group.code == code; });
    return found == m_groups.end() ? nullptr : &*found;
}

void CKavelDoc::AddGroup(GroupRecord group)
{
    const std::string code = group.code;
    const ChangeNotice added{DocumentChange::GroupAdded, {}, code};
    AboutToChange(added);
    m_groups.push_back(std::move(group));
    Changed(added);
}

void CKavelDoc::UpdateGroup(std::string_view code, const GroupRecord& group)
{
    const auto found = std::find_if(m_groups.begin(), m_groups.end(),
                                    [&](const GroupRecord& record) { return record.code == code; });
    if (found == m_groups.end())
        return;
    const std::string key(code);
    const ChangeNotice updated{DocumentChange::GroupUpdated, {}, key};
    AboutToChange(updated);
    found->name = group.name;
    found->memo = group.memo;
    found->url = group.url;
    Changed(updated);
}

void CKavelDoc::DeleteGroup(std::string_view code)
{
    const auto found = std::find_if(m_groups.begin(), m_groups.end(),
                                    [&](const GroupRecord& record) { return record.code == code; });
    if (found == m_groups.end())
        return;
    const GroupDirectory tree = GroupDirectory::Load();
    if (const std::optional<int> number = tree.NumberOf(code)) {
        // Every later group moves down by one; the last number's keys stay,
        // written empty.
        std::vector<std::string> keys;
        std::vector<std::string_view> values;
        for (int target = *number;; ++target) {
            const GroupDirectory::Entry& next = tree.At(target + 1);
            const std::string suffix = std::to_string(target);
            const std::pair<const char*, const std::string&> fields[] = {
                {"code", next.code}, {"url", next.url}, {"memo", next.memo}, {"name", next.name}};
            for (const auto& [prefix, value] : fields) {
                keys.push_back(prefix + suffix);
                values.emplace_back(value);
            }
            if (next.code.empty())
                break;
        }
        std::vector<std::pair<std::string_view, std::string_view>> moved;
        for (std::size_t i = 0; i < keys.size(); ++i)
            moved.emplace_back(keys[i], values[i]);
        if (!ProfileWriteStrings(kSettingsFile, "tree", moved))
            throw FileError(ResolveProfilePath(kSettingsFile), "グループの削除を保存できませんでした。");
    }
    const std::string key(code);
    const ChangeNotice removed{DocumentChange::GroupRemoved, {}, key};
    AboutToChange(removed);
    m_groups.erase(std::find_if(m_groups.begin(), m_groups.end(),
                                [&](const GroupRecord& record) { return record.code == key; }));
    if (m_selectedGroupCode == key)
        m_selectedGroupCode.reset();
    Changed(removed);
}

std::string CKavelDoc::LookUpGroupName(std::string_view code)
{
    const GroupDirectory tree = GroupDirectory::Load();
    const GroupDirectory::Entry& entry = tree.ByCode(code);
    m_strLastGroupCode = entry.code;
    m_strLastGroupName = entry.name;
    return entry.name;
}

std::string CKavelDoc::LookUpGroupUrl(std::string_view code)
{
    const GroupDirectory tree = GroupDirectory::Load();
    const GroupDirectory::Entry& entry = tree.ByCode(code);
    m_strLastGroupCode = entry.code;
    return entry.url;
}

std::string CKavelDoc::LookUpGroupMemo(std::string_view code)
{
    const GroupDirectory tree = GroupDirectory::Load();
    const GroupDirectory::Entry& entry = tree.ByCode(code);
    m_strLastGroupCode = entry.code;
    return entry.memo;
}

std::string CKavelDoc::LookUpGroupCode(std::string_view name)
{
    const GroupDirectory tree = GroupDirectory::Load();
    const GroupDirectory::Entry& entry = tree.ByName(name);
    m_strLastGroupName = entry.name;
    m_strLastGroupCode = entry.code;
    return entry.code;
}

std::optional<int> CKavelDoc::FindGroupNumber(std::string_view code)
{
    return GroupDirectory::Load().NumberOf(code);
}

GroupDirectory CKavelDoc::SnapshotGroups() const
{
    return GroupDirectory::Load();
}

std::string CKavelDoc::MakeIdentifier()
{
    std::string code = m_identifiers.Make([this](std::string_view candidate) { return IsCodeInUse(candidate); });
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

void CKavelDoc::AddPeopleAndGroups(std::vector<GroupRecord> groups, std::vector<UserRecord> people)
{
    // The people are saved with the book before anybody hears of them, so a
    // failed save leaves the book in memory as it was.
    if (m_failedLoad)
        throw FileError(m_failedLoad->path, m_failedLoad->reason);
    WriteBookWith(people);

    for (GroupRecord& group : groups)
        AddGroup(std::move(group));
    std::vector<PersonId> ids;
    ids.reserve(people.size());
    for (std::size_t i = 0; i < people.size(); ++i)
        ids.push_back(static_cast<PersonId>(m_records.size() + i));
    const ChangeNotice notice{DocumentChange::PeopleAdded, ids};
    AboutToChange(notice);
    for (UserRecord& person : people) {
        m_records.push_back(std::move(person));
        m_present.push_back(true);
    }
    m_ids.insert(m_ids.end(), ids.begin(), ids.end());
    Changed(notice);
}

bool CKavelDoc::IsCodeInUse(std::string_view code) const
{
    if (m_codesBeingLoaded != nullptr)
        return m_codesBeingLoaded->contains(std::string(code));
    return std::any_of(m_ids.begin(), m_ids.end(), [&](PersonId id) { return m_records[SlotOf(id)].code() == code; })
        || std::any_of(m_groups.begin(), m_groups.end(), [&](const GroupRecord& group) { return group.code == code; });
}

}  // namespace kavel
