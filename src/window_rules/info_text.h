#pragma once

// The texts of the information pane: a description of the selected group or
// person, CP932 lines separated by CR LF.

#include <string>
#include <string_view>

namespace kavel {

class CKavelDoc;
class UserRecord;

// "<< グループ情報 >>", the group-name line, and the memo and URL lines when
// they are not empty; no line end after the last line.
std::string GroupInfoText(std::string_view label, std::string_view memo, std::string_view url);

// The person's fields under the [list] labels, then the memo's text.
std::string PersonInfoText(CKavelDoc& doc, const UserRecord& person);

}  // namespace kavel
