#include "document/kavel_doc.h"

#include "document/field_titles.h"
#include "document/user_file.h"
#include "platform/cp932.h"
#include "platform/file_error.h"
#include "storage/program_files.h"
#include "storage/records.h"

#include <algorithm>

namespace kavel {

namespace {

// The first N whose key prefixN equals `match` or is empty; `value` gets
// what that key holds.
int ScanTree(std::string_view prefix, std::string_view match, std::string& value)
{
    for (int number = 1;; ++number) {
        value = ReadTreeKey(prefix, number);
        if (value.empty() || value == match)
            return number;
    }
}


// Every field but the group name, which needs a lookup.
std::string StoredFieldText(const UserRecord& person, int field)
{
    switch (field) {
    case 1: return std::string(person.name());
    case 3: return std::string(person.url());
    case 4: return std::string(person.mail());
    case 5: return SexText(person.sex());
    case 6: return std::string(person.bloodType());
    case 7: return std::string(person.age());
    case 8: return std::string(person.address());
    case 9: return std::string(person.phone());
    case 10: return std::string(person.memo1());
    case 11: return std::string(person.memo2());
    case 12: return std::string(person.spare());
    default: return {};
    }
}

constexpr int kGroupNameField = 2;

}  // namespace

CKavelDoc::CKavelDoc() = default;
CKavelDoc::~CKavelDoc() = default;

void CKavelDoc::LoadUsers()
{
    m_nFormatVersion = ReadFormatVersion();
    const bool hasCode = m_nFormatVersion >= 2;

    std::unordered_set<std::string> codes;
    if (!hasCode) {
        for (const auto& user : m_users)
            codes.emplace(user->code());
        for (const auto& group : m_groups)
            codes.insert(group->code);
        m_codesBeingLoaded = &codes;
    }
    struct StopConverting {
        CKavelDoc* doc;
        ~StopConverting() { doc->m_codesBeingLoaded = nullptr; }
    } stop{this};

    ReadUserFile([&](std::string_view line) { AddUserFromLine(line, hasCode); });
}

void CKavelDoc::SaveUsers()
{
    WriteUserFile(m_users);
}

UserRecord* CKavelDoc::AddUserFromLine(std::string_view line, bool hasCode)
{
    if (line.empty())
        return nullptr;
    std::string_view rest = line;
    std::array<std::string_view, kUserTextCount> texts{};
    if (hasCode)
        texts[static_cast<std::size_t>(UserText::Code)] = SplitQuotedField(rest);
    texts[static_cast<std::size_t>(UserText::Name)] = SplitQuotedField(rest);
    texts[static_cast<std::size_t>(UserText::GroupCode)] = SplitQuotedField(rest);
    const int sex = LeadingNumber(SplitQuotedField(rest));
    for (std::size_t field = static_cast<std::size_t>(UserText::BloodType); field < kUserTextCount; ++field)
        texts[field] = SplitQuotedField(rest);

    std::string newCode;
    if (!hasCode) {
        newCode = MakeCode();
        texts[static_cast<std::size_t>(UserText::Code)] = newCode;
    }
    m_users.push_back(std::make_unique<UserRecord>(texts, sex));
    return m_users.back().get();
}

std::string CKavelDoc::GetUserFieldText(const UserRecord* person, int field)
{
    if (person == nullptr)
        return {};
    if (field == kGroupNameField)
        return LookUpGroupName(person->groupCode());
    return StoredFieldText(*person, field);
}

std::string CKavelDoc::GetUserFieldText(const UserRecord* person, int field,
                                        const GroupDirectory& groups) const
{
    if (person == nullptr)
        return {};
    if (field == kGroupNameField)
        return groups.NameOf(person->groupCode());
    return StoredFieldText(*person, field);
}

std::string CKavelDoc::GetDefaultTitle(int field)
{
    return DefaultFieldTitle(field);
}

void CKavelDoc::DeleteUser(const UserRecord* person)
{
    const auto found = std::find_if(m_users.begin(), m_users.end(),
                                    [&](const auto& user) { return user.get() == person; });
    if (found != m_users.end())
        m_users.erase(found);
}

void CKavelDoc::DeleteAllUsers()
{
    m_users.clear();
    m_groups.clear();
}

std::string CKavelDoc::LookUpGroupName(std::string_view code)
{
    const int number = ScanTree("code", code, m_strLastGroupCode);
    m_strLastGroupName = ReadTreeKey("name", number);
    return m_strLastGroupName;
}

std::string CKavelDoc::LookUpGroupUrl(std::string_view code)
{
    return ReadTreeKey("url", ScanTree("code", code, m_strLastGroupCode));
}

std::string CKavelDoc::LookUpGroupMemo(std::string_view code)
{
    return ReadTreeKey("memo", ScanTree("code", code, m_strLastGroupCode));
}

std::string CKavelDoc::LookUpGroupCode(std::string_view name)
{
    const int number = ScanTree("name", name, m_strLastGroupName);
    m_strLastGroupCode = ReadTreeKey("code", number);
    return m_strLastGroupCode;
}

std::optional<int> CKavelDoc::FindGroupNumber(const GroupRecord& group)
{
    std::string code;
    const int number = ScanTree("code", group.code, code);
    if (code.empty())
        return std::nullopt;
    return number;
}

void CKavelDoc::DeleteGroup(const GroupRecord* group)
{
    if (group == nullptr)
        return;
    if (const std::optional<int> number = FindGroupNumber(*group)) {
        // Every later group moves down by one; the last number's keys stay,
        // written empty.
        std::vector<std::string> texts;  // key, value, key, value, ...
        for (int target = *number;; ++target) {
            const std::string suffix = std::to_string(target);
            const std::string code = ReadTreeKey("code", target + 1);
            for (const char* prefix : {"code", "url", "memo", "name"}) {
                texts.push_back(prefix + suffix);
                texts.push_back(ReadTreeKey(prefix, target + 1));
            }
            if (code.empty())
                break;
        }
        std::vector<std::pair<std::string_view, std::string_view>> moved;
        for (std::size_t i = 0; i < texts.size(); i += 2)
            moved.emplace_back(texts[i], texts[i + 1]);
        if (!ProfileWriteStrings(kSettingsFile, "tree", moved))
            throw FileError(ResolveProfilePath(kSettingsFile), "cannot remove the group");
    }
    const auto found = std::find_if(m_groups.begin(), m_groups.end(),
                                    [&](const auto& record) { return record.get() == group; });
    if (found != m_groups.end())
        m_groups.erase(found);
}

GroupDirectory CKavelDoc::SnapshotGroups() const
{
    return GroupDirectory::Load();
}

std::string CKavelDoc::MakeCode()
{
    std::string code = m_identifiers.Make([this](std::string_view candidate) { return IsCodeInUse(candidate); });
    if (m_codesBeingLoaded != nullptr)
        m_codesBeingLoaded->insert(code);
    return code;
}

bool CKavelDoc::IsCodeInUse(std::string_view code) const
{
    if (m_codesBeingLoaded != nullptr)
        return m_codesBeingLoaded->contains(std::string(code));
    return std::any_of(m_users.begin(), m_users.end(), [&](const auto& user) { return user->code() == code; })
        || std::any_of(m_groups.begin(), m_groups.end(), [&](const auto& group) { return group->code == code; });
}

}  // namespace kavel
