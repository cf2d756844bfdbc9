// Every kind of settings write: what it leaves in kavel.ini when that cannot
// be written, and what it says about it.

#include "document/user_file.h"
#include "document_fixture.h"
#include "platform/file_error.h"
#include "window_rules/column_choices.h"
#include "window_rules/list_columns.h"
#include "window_rules/option_settings.h"
#include "window_rules/user_form.h"
#include "window_rules/window_settings.h"

#include <functional>
#include <optional>
#include <sys/stat.h>

namespace kavel {
namespace {

using test::Sjis;

class SettingsWrites : public test::ProgramFolderTest {};

// The failure of a write that raises it, as the ones that hand it back.
std::optional<FileError> Raised(const std::function<void()>& write)
{
    try {
        write();
    } catch (const FileError& error) {
        return error;
    }
    return std::nullopt;
}

TEST_F(SettingsWrites, AReadOnlySettingsFileIsNamedWithTheReasonAndKept)
{
    struct Case {
        const char* what;
        std::function<std::optional<FileError>()> write;
    };
    const Case cases[] = {
        {"options", [] { return Raised([] { StoreOptions(DoubleClickAction::SendMail, false, false); }); }},
        {"placement and pane sizes",
         [] { return Raised([] { WriteWindowSettings({1, 2, 300, 400}, {150, 160}, true); }); }},
        {"a column width", [] { return Raised([] { const std::string title = Sjis("名前");
                                          const ColumnWidth width[] = {{title, 150}};
                                          SaveColumnWidths(width); }); }},
        {"the display columns", [] {
             std::vector<ColumnEntry> rows = ReadColumnEntries();
             std::swap(rows[0], rows[1]);
             return Raised([&] { WriteColumnEntries(rows); });
         }},
        {"the editor's page", [] { return WriteUserSheetPage(2); }},
        {"the first start", [] { return Raised([] { RunFirstRunSetup(); }); }},
    };
    // Run 0, so that the first start has its settings to write.
    const std::string settings =
        Sjis("[app]\r\nverion=21\r\n[list]\r\ntitle1=名前,0,1,100\r\ntitle2=グループ名,1,1,100\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("kavel.ini", settings);
        ASSERT_EQ(::chmod(Path("kavel.ini").c_str(), 0444), 0);
        const std::optional<FileError> failure = c.write();
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->path(), Path("kavel.ini"));
        EXPECT_EQ(failure->reason(), "ファイルは読み取り専用です。");
        EXPECT_EQ(Read("kavel.ini"), settings);
        ASSERT_EQ(::chmod(Path("kavel.ini").c_str(), 0644), 0);
    }
}

}  // namespace
}  // namespace kavel
