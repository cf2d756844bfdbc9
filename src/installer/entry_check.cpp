/*
 * Checks the setup settings' Install and Group entries before anything is copied. For each entry a
 * resolve call fills the shared SetupState with its source, its target and where the target's base
 * folder ends. The relative names are judged with FaultOfRelativeName. The first fault found is
 * shown by ShowRefusedEntry with the entry's section, key and value, and checking stops.
 * SourcesStayInsideSourceFolder also follows links in each source and refuses one that ends
 * outside the setup folder.
 */
#include "installer/entry_check.h"

#include "installer/messages.h"
#include "installer/path_text.h"
#include "installer/settings.h"

#include <filesystem>
#include <optional>
#include <string>

namespace kavel::setup {

namespace {

namespace fs = std::filesystem;

// None gives no text, so the callers go on to the next check.
std::optional<QString> FaultText(const QString& name, NameFault fault)
{
    switch (fault) {
    case NameFault::None:
        return std::nullopt;
    case NameFault::Absolute:
        return name + "が「\\」か「/」で始まり、フォルダの外を指しています。";
    case NameFault::LeadsUp:
        return name + "に「..」があり、フォルダの外を指しています。";
    case NameFault::NoFileName:
        return name + "がファイル名で終わっていません。";
    }
    return std::nullopt;
}

std::string_view DestinationBelowBase(const SetupState& g)
{
    // Only the part after the base folder is judged; the base itself is the folder the setup
    // chose.
    return std::string_view(g.g_szEntryTarget).substr(g.g_nEntryBaseEnd);
}

std::optional<QString> InstallEntryFault(SetupState& g, int i)
{
    // The resolve call fills g_szEntryValue and the target read next. The source is judged before
    // the destination, and the first fault is returned.
    ResolveFileEntry(g, i);
    if (auto fault = FaultText("コピー元", FaultOfRelativeName(g.g_szEntryValue)))
        return fault;
    return FaultText("コピー先", FaultOfRelativeName(DestinationBelowBase(g)));
}

std::optional<QString> GroupEntryFault(SetupState& g, int i)
{
    ResolveGroupEntry(g, i);
    return FaultText("ショートカットのリンク先", FaultOfRelativeName(DestinationBelowBase(g)));
}

// Both paths are canonical: a path inside the folder is the folder joined
// with names that never climb.
bool LiesInside(const fs::path& path, const fs::path& folder)
{
    // An empty result means no relative path exists, and a first element ".." means outside:
    // /a/b/c against /a/b gives "c", /a/x gives "../x", and /a/b itself gives ".", which counts as
    // inside.
    const fs::path relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

bool EntriesStayInside(SetupState& g)
{
    // Keys run from 1 to the count, and the first refused entry stops the check, so later ones go
    // unexamined.
    for (int i = 1; i <= g.g_nFileCount; ++i)
        if (const auto fault = InstallEntryFault(g, i)) {
            ShowRefusedEntry(g, "Install", std::to_string(i), *fault);
            return false;
        }
    for (int i = 1; i <= g.g_nGroupCount; ++i)
        if (const auto fault = GroupEntryFault(g, i)) {
            ShowRefusedEntry(g, "Group", std::to_string(i), *fault);
            return false;
        }
    return true;
}

bool SourcesStayInsideSourceFolder(SetupState& g)
{
    std::error_code error;
    const fs::path folder = fs::weakly_canonical(g.g_szSourceDir, error);
    // When the source folder cannot be resolved, this check is skipped and passes.
    if (error)
        return true;
    for (int i = 1; i <= g.g_nFileCount; ++i) {
        ResolveFileEntry(g, i);
        // weakly_canonical follows the links of the parts that exist, so a source that is a link
        // gets its target's path.
        const fs::path source = fs::weakly_canonical(folder / g.g_szEntryValue, error);
        // A link that leads nowhere, or in a circle, fails the copy, which
        // reports it.
        if (!error && !LiesInside(source, folder)) {
            ShowRefusedEntry(g, "Install", std::to_string(i),
                             "コピー元がシンボリックリンクで、セットアップのフォルダの外を指しています。");
            return false;
        }
    }
    return true;
}

void ShowRefusedEntry(const SetupState& g, std::string_view section, std::string_view key, const QString& reason)
{
    // The entry is shown as "[section] key=value" with the value read back from the settings;
    // section and key are taken as Latin-1.
    const QString entry = "[" + QString::fromLatin1(section.data(), static_cast<qsizetype>(section.size())) + "] "
                          + QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size())) + "="
                          + ToQString(ReadSetting(g, section, key));
    ShowError(nullptr, "設定ファイル " + PathToQString(g.g_szSettingsName) + " の " + entry + " は使用できません。\n" + reason);
}

}  // namespace kavel::setup
