#pragma once

// The control numbers of the user editor's sheet and of its shortcut and memo
// pages, reachable by them as object names; the basic page's are with its
// rules in window_rules/user_form.h.

namespace kavel::id {

namespace user_sheet {
inline constexpr int kOkButton = 1;
inline constexpr int kCancelButton = 2;
inline constexpr int kApplyButton = 12321;
}  // namespace user_sheet

namespace shortcut_page {
inline constexpr int kList = 1008;
inline constexpr int kUpButton = 1011;
inline constexpr int kDownButton = 1012;
inline constexpr int kDeleteButton = 1081;
inline constexpr int kChangeButton = 1082;
inline constexpr int kRegisterButton = 1083;
}  // namespace shortcut_page

namespace memo_page {
inline constexpr int kMemoBox = 1104;
}  // namespace memo_page

}  // namespace kavel::id
