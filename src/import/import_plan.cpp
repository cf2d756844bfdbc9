/*
 * Works out an import before the book changes. Make converts each contact into an ImportedPerson
 * and lists the texts CP932 cannot hold and the texts cut to fit. It then drops the contacts,
 * copies the book's group names, marks duplicates and makes the first choice. FindDuplicates
 * marks, by index into m_people, each person whose name and mail address the book or an earlier
 * person of the file already has. Choose rebuilds the people to add and the new groups from those
 * marks and the two choices, and each setter runs it again; m_toAdd points into m_people, which
 * stays unchanged after Make.
 */
#include "import/import_plan.h"

#include "document/kavel_doc.h"
#include "platform/cp932.h"

#include <unordered_set>

namespace kavel {

using interchange::SourceEncoding;
using interchange::SourceFormat;

namespace {

// The shown name of each format; an empty string for a value the switch does not cover.
std::string FormatNameOf(SourceFormat format)
{
    switch (format) {
    case SourceFormat::VCard: return "vCard";
    case SourceFormat::ThunderbirdCsv: return "CSV (Thunderbird)";
    case SourceFormat::GoogleCsv: return "CSV (Google コンタクト)";
    case SourceFormat::KavelCsv: return "CSV (カヴェル)";
    case SourceFormat::OutlookCsv: return "CSV (Outlook)";
    case SourceFormat::MappedCsv: return "CSV (項目を指定)";
    }
    return {};
}

std::string EncodingNameOf(SourceEncoding encoding)
{
    switch (encoding) {
    case SourceEncoding::Utf8: return "UTF-8";
    case SourceEncoding::Utf8WithBom: return "UTF-8 (BOM付き)";
    case SourceEncoding::Cp932: return "Shift_JIS";
    case SourceEncoding::Utf16Le: return "UTF-16 (LE)";
    case SourceEncoding::Utf16Be: return "UTF-16 (BE)";
    }
    return {};
}

// Name and mail address together, as the duplicates are found by.
std::string IdentityOf(std::string_view name, std::string_view mail)
{
    std::string key(name);
    // The NUL keeps the two parts apart: ("ab", "c") and ("a", "bc") give different keys, where
    // plain joining would give "abc" for both.
    key += '\0';
    key += mail;
    return key;
}

}  // namespace

std::optional<ImportPlan> ImportPlan::Make(interchange::ContactSource source, const CKavelDoc& doc,
                                           const ImportStep& step)
{
    ImportPlan plan;
    plan.m_formatName = FormatNameOf(source.format);
    plan.m_encodingName = EncodingNameOf(source.encoding);
    plan.m_source = std::move(source);
    // The contacts are read through m_source, since `source` has just been moved from.
    const std::vector<interchange::Contact>& contacts = plan.m_source.contacts;
    plan.m_people.reserve(contacts.size());
    for (std::size_t i = 0; i < contacts.size(); ++i) {
        // `step` is called before each contact with its index and the total, so for 3 contacts it
        // sees (0,3), (1,3) and (2,3), never (3,3); one false abandons the whole plan.
        if (step && !step(i, contacts.size()))
            return std::nullopt;
        ImportedPerson person = PersonOfContact(contacts[i]);
        for (const UnheldText& unheld : person.unheld)
            plan.m_unheld.push_back({i, contacts[i].name, FieldDisplayName(unheld.field), unheld.text});
        for (const CutText& cut : person.cut)
            plan.m_cut.push_back({i, cp932::ToUtf8(person.record.name()), FieldDisplayName(cut.field), cut.movedBytes});
        plan.m_people.push_back(std::move(person));
    }
    // The contacts are converted; the file's texts are needed no more than
    // the mappings.
    plan.m_source.contacts.clear();
    plan.m_source.contacts.shrink_to_fit();
    for (const GroupRecord& group : doc.Groups())
        plan.m_groupsOfBook.push_back(group.name);
    // FindDuplicates must come first: Choose reads m_duplicate by index and would index an empty
    // vector otherwise.
    plan.FindDuplicates(doc);
    plan.Choose();
    return plan;
}

std::string ImportPlan::CardSummary() const
{
    if (m_source.format != SourceFormat::VCard)
        return {};
    // The count is the converted people, one per contact, damaged cards included.
    std::string summary = "カード：" + std::to_string(ContactCount()) + " 枚";
    if (m_source.damagedCards > 0)
        summary += "（うち " + std::to_string(m_source.damagedCards)
                   + " 枚は壊れていたため、読めた項目だけを取り込みます）";
    return summary;
}

void ImportPlan::FindDuplicates(const CKavelDoc& doc)
{
    // Seeded with the book's people, so a person of the file matches the book as well as the
    // file's earlier people.
    std::unordered_set<std::string> known;
    for (const PersonId id : doc.People())
        if (const UserRecord* person = doc.Person(id))
            known.insert(IdentityOf(person->name(), person->mail()));
    m_duplicate.assign(m_people.size(), false);
    for (std::size_t i = 0; i < m_people.size(); ++i) {
        const UserRecord& record = m_people[i].record;
        // A record with an empty name is never marked and is not added to `known`, so two nameless
        // people never match.
        if (record.name().empty())
            continue;
        // A failed insert means the key was already there. A successful one makes later people
        // match this one: of two file people "A"/"a@x" missing from the book, the first is kept
        // and the second marked.
        if (!known.insert(IdentityOf(record.name(), record.mail())).second) {
            m_duplicate[i] = true;
            m_duplicates.push_back({i, cp932::ToUtf8(record.name()), cp932::ToUtf8(record.mail())});
        }
    }
}

void ImportPlan::SetSkipDuplicates(bool skip)
{
    m_skipDuplicates = skip;
    // The people to add depend on this choice, so they are worked out again.
    Choose();
}

void ImportPlan::SetUnheldChoice(UnheldChoice choice)
{
    m_choice = choice;
    Choose();
}

void ImportPlan::Choose()
{
    // Both lists are rebuilt from scratch on every call, since Choose runs again after each
    // choice.
    m_toAdd.clear();
    m_newGroups.clear();
    // Seeded with the book's group names, so each group the book lacks is listed once, at its
    // first person. Names are compared as exact CP932 bytes.
    std::unordered_set<std::string> named(m_groupsOfBook.begin(), m_groupsOfBook.end());
    for (std::size_t i = 0; i < m_people.size(); ++i) {
        const ImportedPerson& person = m_people[i];
        // With the skip on, a marked person is left out; with it off, the person is added although
        // the book already has that name and mail.
        if (m_skipDuplicates && m_duplicate[i])
            continue;
        if (m_choice == UnheldChoice::SkipPerson && !person.unheld.empty())
            continue;
        // A pointer into m_people, whose buffer a move of the plan carries along.
        m_toAdd.push_back(&person);
        const std::string& group = person.groupName;
        if (!group.empty() && named.insert(group).second)
            m_newGroups.push_back(group);
    }
}

}  // namespace kavel
