#include "window_rules/window_settings.h"

#include "document/user_file.h"
#include "storage/program_files.h"

namespace kavel {

WindowPlacement ReadWindowPlacement()
{
    return {ProfileReadInt(kSettingsFile, "window", "left", 0), ProfileReadInt(kSettingsFile, "window", "top", 0),
            ProfileReadInt(kSettingsFile, "window", "right", 0),
            ProfileReadInt(kSettingsFile, "window", "bottom", 0)};
}

void WriteWindowPlacement(const WindowPlacement& placement)
{
    const std::string top = std::to_string(placement.top);
    const std::string left = std::to_string(placement.left);
    const std::string bottom = std::to_string(placement.bottom);
    const std::string right = std::to_string(placement.right);
    const std::pair<std::string_view, std::string_view> keys[] = {
        {"top", top}, {"left", left}, {"bottom", bottom}, {"right", right}};
    ProfileWriteStrings(kSettingsFile, "window", keys);
}

PaneSizes ReadPaneSizes()
{
    return {ProfileReadInt(kSettingsFile, "window", "center", 200),
            ProfileReadInt(kSettingsFile, "window", "low", 200)};
}

void WriteTreeWidth(int width)
{
    ProfileWriteInt(kSettingsFile, "window", "center", width);
}

void WriteUpperHeight(int height)
{
    ProfileWriteInt(kSettingsFile, "window", "low", height);
}

bool ReadNoInfoPane()
{
    return ProfileReadInt(kSettingsFile, "user", "pane", 0) != 0;
}

}  // namespace kavel
