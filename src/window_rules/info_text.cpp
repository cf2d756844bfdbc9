/*
 * Builds the information pane's CP932 texts. A group's text comes from the label, memo and URL it
 * is given. A person's text lists each non-empty field under its [list] label, name and reading
 * first, then adds the memo the document keeps for the person's code.
 */
#include "window_rules/info_text.h"

#include "document/field_titles.h"
#include "document/kavel_doc.h"
#include "platform/cp932.h"
#include "storage/program_files.h"
#include "window_rules/list_columns.h"

namespace kavel {

namespace {

// An empty value adds no line at all, so a missing field leaves no blank label; each line it adds
// ends with CR LF.
void AppendLabelled(std::string& text, int field, std::string_view value)
{
    static const std::string kOpen = cp932::Literal("〔");
    static const std::string kClose = cp932::Literal("〕");
    if (value.empty())
        return;
    text += kOpen;
    text += FieldLabel(field);
    text += kClose;
    text += value;
    text += "\r\n";
}

}  // namespace

std::string GroupInfoText(std::string_view label, std::string_view memo, std::string_view url)
{
    static const std::string kHeading = cp932::Literal("<< グループ情報 >>\r\n〔グループ名〕");
    static const std::string kMemo = cp932::Literal("\r\n〔メモ〕");
    static const std::string kUrl = cp932::Literal("\r\n〔URL〕");
    std::string text = kHeading;
    text += label;
    if (!memo.empty())
        text += kMemo + std::string(memo);
    if (!url.empty())
        text += kUrl + std::string(url);
    return text;
}

std::string PersonInfoText(CKavelDoc& doc, const UserRecord& person)
{
    static const std::string kHeading = cp932::Literal("<< ユーザ基本情報 >>\r\n");
    static const std::string kMemoHeading = cp932::Literal("\r\n<< メモ情報 >>\r\n");
    static const std::string kEverybody = cp932::Literal("全体");

    std::string groupName = doc.LookUpGroupName(person.groupCode());
    // A person whose group name the document cannot find is shown under the root's name.
    if (groupName.empty())
        groupName = kEverybody;
    std::string text = kHeading;
    // The reading right under the name it reads.
    for (const int field : {kNameField, kReadingField, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})
        AppendLabelled(text, field, FieldText(person, field, groupName));

    // Looked up by the person's code; the memo follows its heading unchanged.
    const std::string& memo = doc.Memo(person.code());
    if (!memo.empty())
        text += kMemoHeading + memo;
    return text;
}

}  // namespace kavel
