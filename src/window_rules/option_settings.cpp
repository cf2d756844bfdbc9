#include "window_rules/option_settings.h"

#include "document/user_file.h"
#include "platform/file_error.h"
#include "storage/program_files.h"
#include "window_rules/window_settings.h"

namespace kavel {

namespace {

void WriteSetting(const char* section, const char* key, int value)
{
    if (!ProfileWriteInt(kSettingsFile, section, key, value))
        throw FileError(ResolveProfilePath(kSettingsFile), "設定を保存できませんでした。");
}

}  // namespace

DoubleClickAction ReadDoubleClickAction()
{
    switch (ProfileReadInt(kSettingsFile, "list", "click", 0)) {
    case 0:
        return DoubleClickAction::EditUser;
    case 1:
        return DoubleClickAction::SendMail;
    default:
        return DoubleClickAction::OpenUrl;
    }
}

void WriteDoubleClickAction(DoubleClickAction action)
{
    WriteSetting("list", "click", static_cast<int>(action));
}

bool StoreInfoPaneShown(bool shown)
{
    if (shown == !ReadNoInfoPane())
        return false;
    WriteSetting("user", "pane", shown ? 0 : 1);
    return true;
}

}  // namespace kavel
