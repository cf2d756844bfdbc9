#pragma once

// Rules of the user editor's basic page that need no widget: the numbers of
// its controls, the field labels built from the column titles, the full-width
// comma that keeps a field from breaking its record, and the page the editor
// opens on.

#include "document/kavel_doc.h"
#include "platform/file_error.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavel {

// `text` followed by "(&", `letter` and ")：". A text longer than `maxBytes`
// keeps only its first maxBytes − 2 bytes, cut between characters (one byte
// fewer when the cut would split a double-byte character), and ".." is put
// before the mnemonic.
std::string MakeLabel(std::string_view text, std::size_t maxBytes, char letter);

// Replaces every single-byte "," of `text` by the full-width "，" and
// returns the result.
std::string ReplaceCommas(std::string& text);

// The most CP932 bytes a text may have that the basic page is to show whole:
// its line edits hold 32767 characters, and no character is shorter than a
// byte.
inline constexpr std::size_t kMaxFieldBytes = 32767;

// One label of the basic page and the control that shows it.
struct FormLabel {
    int control;
    std::string text;  // CP932
};

// The labels of the twelve titled fields, from [list] titleN of kavel.ini
// (the field's default title when the key is missing).
std::vector<FormLabel> BuildLabels();

// The basic page's controls, reachable by these numbers as object names.
namespace id::basic_page {
inline constexpr int kNameEdit = 1013;
inline constexpr int kMaleButton = 1014;
inline constexpr int kFemaleButton = 1015;
inline constexpr int kUnknownSexButton = 1016;
inline constexpr int kGroupBox = 1017;
inline constexpr int kUrlEdit = 1018;
inline constexpr int kMailEdit = 1019;
inline constexpr int kAgeEdit = 1021;
inline constexpr int kAddressEdit = 1022;
inline constexpr int kPhoneEdit = 1023;
inline constexpr int kBloodTypeBox = 1026;
inline constexpr int kDescription = 1027;
inline constexpr int kMemo1Edit = 1028;
inline constexpr int kMemo2Edit = 1029;
inline constexpr int kGroupLabel = 1031;
inline constexpr int kNameLabel = 1032;
inline constexpr int kAgeLabel = 1033;
inline constexpr int kBloodTypeLabel = 1034;
inline constexpr int kMailLabel = 1035;
inline constexpr int kUrlLabel = 1036;
inline constexpr int kAddressLabel = 1037;
inline constexpr int kPhoneLabel = 1038;
inline constexpr int kMemo1Label = 1039;
inline constexpr int kMemo2Label = 1040;
inline constexpr int kSexBox = 1041;  // its title is the sex field's label
inline constexpr int kReadingEdit = 1042;
inline constexpr int kReadingLabel = 1043;
}  // namespace id::basic_page

// True for what an untouched add sheet holds: no text typed, blood type and
// sex left unknown, no memo and no shortcut. The sheet adds nobody for it.
bool IsBlankPerson(const UserRecord& person, const PersonPages& pages);

inline constexpr int kUserSheetPages = 3;

// [user] page of kavel.ini: 0 basic, 1 memo, 2 shortcuts. A value outside
// them, which only an edited file can hold, opens the basic page.
int ReadUserSheetPage();
// Writes the page. The editor stores it while it closes, even on Cancel,
// where nothing may be raised, so a failure comes back as the FileError
// naming the file and the reason, for the editor to show.
std::optional<FileError> WriteUserSheetPage(int page);

}  // namespace kavel
