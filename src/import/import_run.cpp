/*
 * Carries out a plan by handing the document every new group, person and memo page in one
 * AddPeopleAndGroups call. The document supplies one new code per new group and per person. Group
 * names are mapped to codes, the book's first and then the new groups'. Each person's record gets
 * its own code and its group's code, and its memo page is keyed by its code.
 */
#include "import/import_run.h"

#include "document/kavel_doc.h"

#include <unordered_map>

namespace kavel {

ImportOutcome RunImport(CKavelDoc& doc, const ImportPlan& plan, const ImportStep& step)
{
    const std::vector<const ImportedPerson*>& people = plan.PeopleToAdd();
    const std::vector<std::string>& newGroups = plan.NewGroups();
    // The codes are laid out groups first: with 2 new groups and 3 people, codes[0] and codes[1]
    // go to the groups and codes[2] to codes[4] to the people in plan order.
    std::vector<std::string> codes = doc.MakeIdentifiers(newGroups.size() + people.size());

    std::unordered_map<std::string, std::string> codeOfGroup;
    for (const GroupRecord& group : doc.Groups())
        codeOfGroup.try_emplace(group.name, group.code);
    std::vector<GroupRecord> groups;
    for (std::size_t i = 0; i < newGroups.size(); ++i) {
        GroupRecord group;
        group.name = newGroups[i];
        group.code = codes[i];
        codeOfGroup.try_emplace(group.name, group.code);
        groups.push_back(std::move(group));
    }

    std::unordered_map<std::string, std::string> memos;
    std::vector<UserRecord> records;
    records.reserve(people.size());
    for (std::size_t i = 0; i < people.size(); ++i) {
        const ImportedPerson& person = *people[i];
        const std::string& code = codes[newGroups.size() + i];
        UserRecord record = person.record;
        record.setText(UserText::Code, code);
        if (!person.groupName.empty())
            record.setText(UserText::GroupCode, codeOfGroup.at(person.groupName));
        if (!person.memoText.empty())
            memos.emplace(code, person.memoText);
        records.push_back(std::move(record));
    }
    // A false return from the document becomes a cancel; nothing else here reports one.
    if (!doc.AddPeopleAndGroups(std::move(groups), std::move(records), memos, step))
        return ImportOutcome::Cancelled;
    return ImportOutcome::Imported;
}

}  // namespace kavel
