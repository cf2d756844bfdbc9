/*
 * Compile-time integer constants only, one per resource, command or string, grouped by kind. The
 * header holds no logic, so a number changes only by editing its own line, and every name here
 * stands for exactly one value.
 */
#pragma once

// The program's resource numbers: commands, dialogs, controls, menus and
// strings keep the numbers they have always had.

namespace kavel::id {

// Menus, toolbar, icons and image strips.
inline constexpr int kMainResource = 128;   // menu, accelerators, icon, toolbar
inline constexpr int kTreeImages = 130;
inline constexpr int kContextMenus = 133;
inline constexpr int kListImages = 136;
inline constexpr int kNoDropCursor = 142;

// Dialogs.
inline constexpr int kAboutDialog = 100;
// The dialog numbers lie in the same 100 to 143 range as the resources above, and no value repeats
// within that range.
inline constexpr int kSearchDialog = 143;

// Commands.
inline constexpr int kAddGroup = 32778;
// Each keyboard form (the names ending in Key) has a number of its own, apart from its menu
// command: kSendMail is 32816 and kSendMailKey is 32820, so a test for one number never matches
// the other.
inline constexpr int kEditGroup = 32779;
inline constexpr int kDisplayColumns = 32781;
inline constexpr int kAddUser = 32782;
inline constexpr int kDeleteUser = 32791;
inline constexpr int kDeleteGroup = 32792;
inline constexpr int kEditUser = 32793;
inline constexpr int kExport = 32802;
inline constexpr int kToolbarSearch = 32803;
inline constexpr int kSearch = 32809;
inline constexpr int kListSearch = 32810;
inline constexpr int kTreeSearch = 32811;
inline constexpr int kOptions = 32812;
inline constexpr int kSendMail = 32816;
inline constexpr int kSendMailKey = 32820;
inline constexpr int kOpenUrl = 32822;
inline constexpr int kListSendMail = 32823;
inline constexpr int kListOpenUrl = 32824;
inline constexpr int kDeleteKey = 32829;
inline constexpr int kExportKey = 32831;
inline constexpr int kSearchKey = 32832;
inline constexpr int kAddUserKey = 32833;
inline constexpr int kAddGroupKey = 32834;
inline constexpr int kOpenUrlKey = 32835;
inline constexpr int kEnterKey = 32837;
// The ten shortcut commands are not one unbroken run. 32844 is skipped after kUserShortcut1, so
// shortcut N is not 32843 + N − 1; shortcut 2 is 32845, and shortcuts 2 to 10 are 32845 to 32853.
inline constexpr int kUserShortcut1 = 32843;
inline constexpr int kUserShortcut2 = 32845;
inline constexpr int kUserShortcut3 = 32846;
inline constexpr int kUserShortcut4 = 32847;
inline constexpr int kUserShortcut5 = 32848;
inline constexpr int kUserShortcut6 = 32849;
inline constexpr int kUserShortcut7 = 32850;
inline constexpr int kUserShortcut8 = 32851;
inline constexpr int kUserShortcut9 = 32852;
inline constexpr int kUserShortcut10 = 32853;
inline constexpr int kHomePage = 32856;
inline constexpr int kContact = 32857;
inline constexpr int kToTray = 32858;
inline constexpr int kToTrayKey = 32859;
inline constexpr int kFromTray = 32860;
inline constexpr int kImport = 32861;
// From here on the commands leave the 32778 to 32861 run and sit far above it, at 57664 to 57681.
inline constexpr int kAbout = 57664;
inline constexpr int kExit = 57665;
inline constexpr int kHelp = 57670;
inline constexpr int kNextPane = 57680;
inline constexpr int kPreviousPane = 57681;

// Strings.
inline constexpr int kAppTitle = 57344;

}  // namespace kavel::id
