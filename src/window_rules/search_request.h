#pragma once

// What the search dialog makes of its inputs: the fields it offers, the
// field number of the chosen one and the sex code of a searched text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavel {

// The titles of the shown columns in display order, without "グループ名",
// which is never searched.
std::vector<std::string> SearchTargets();

// The first field number N (1 to 12) whose [list] titleN carries `title`;
// nothing when none does.
std::optional<int> FindFieldNumber(std::string_view title);

// The sex code searched for `text`: 1 for "♂", "男" and "男性", 2 for "♀",
// "女" and "女性",
// kUnknownSexSearchCode for "不", "明" and "不明", which finds everybody
// shown as "不明", and 9 for anything else.
int SexSearchCode(std::string_view text);

}  // namespace kavel
