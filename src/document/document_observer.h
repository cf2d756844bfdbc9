#pragma once

// What the document tells the panes about a change of its people, their memos
// and shortcuts, or its groups: once before the change (while every record,
// memo and shortcut named is still as it was) and once after it.

#include <cstdint>
#include <span>
#include <string_view>

namespace kavel {

// A person for as long as the document holds it; never reused while the
// program runs, so a stale one finds nobody instead of somebody else.
enum class PersonId : std::uint32_t {};

enum class DocumentChange : std::uint8_t {
    PeopleReset,    // every person replaced (load, exit)
    PeopleAdded,    // `people` appended at the end
    PeopleUpdated,  // `people` changed in place, their group perhaps too
    PeopleRemoved,  // `people` deleted
    MemoChanged,       // the memo of `people` (one person) given a new text
    ShortcutsChanged,  // the shortcuts of `people` (one person) replaced
    GroupsReset,    // every group replaced
    GroupAdded,     // `groupCode` appended
    GroupUpdated,   // `groupCode` renamed or given a new memo or URL
    GroupRemoved,   // `groupCode` deleted
};

struct ChangeNotice {
    DocumentChange kind;
    std::span<const PersonId> people = {};
    std::string_view groupCode = {};
};

class DocumentObserver {
public:
    virtual ~DocumentObserver() = default;
    virtual void DocumentAboutToChange(const ChangeNotice& /*notice*/) {}
    virtual void DocumentChanged(const ChangeNotice& /*notice*/) {}
};

}  // namespace kavel
