/*
 * Reads and writes the options dialog's choices in kSettingsFile, through ProfileReadInt for reads
 * and ProfileWriteEntries for the single write.
 */
#include "window_rules/option_settings.h"

#include "document/user_file.h"
#include "storage/program_files.h"
#include "window_rules/window_settings.h"

#include <string>
#include <vector>

namespace kavel {

DoubleClickAction ReadDoubleClickAction()
{
    // A missing key reads as 0, which is EditUser.
    switch (ProfileReadInt(kSettingsFile, "list", "click", 0)) {
    case 0:
        return DoubleClickAction::EditUser;
    case 1:
        return DoubleClickAction::SendMail;
    default:
        return DoubleClickAction::OpenUrl;
    }
}

bool ReadNameSortsByReading()
{
    return ProfileReadInt(kSettingsFile, "list", "readingsort", 0) == 1;
}

bool StoreOptions(DoubleClickAction action, bool infoPaneShown, bool nameSortsByReading)
{
    // The enum's value (0 to 2) is what is stored, matching the cases ReadDoubleClickAction reads
    // back.
    const std::string click = NumberToText(static_cast<int>(action));
    // ReadNoInfoPane is true when the pane is hidden, so equality means the choice differs from
    // the file. For example, with the pane shown now (false) and the user hiding it (false), the
    // two are equal and the pane has changed.
    const bool paneChanged = infoPaneShown == ReadNoInfoPane();
    // click is written on every call.
    std::vector<profile::Entry> entries = {{"list", "click", click}};
    if (paneChanged)
        entries.push_back({"user", "pane", infoPaneShown ? "0" : "1"});
    if (nameSortsByReading != ReadNameSortsByReading())
        entries.push_back({"list", "readingsort", nameSortsByReading ? "1" : "0"});
    ProfileWriteEntries(kSettingsFile, entries);
    return paneChanged;
}

}  // namespace kavel
