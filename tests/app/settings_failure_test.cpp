// A settings file that cannot be written, met by each settings write the
// window makes as the user works: one message names kavel.ini and the
// reason, the file stays as it was, and the window goes on.

#include "window_fixture.h"

#include "dialogs/display_columns_dlg.h"
#include "dialogs/options_dlg.h"
#include "platform/gui/qt_text.h"

#include <ostream>

namespace kavel {
namespace {

enum class SettingsWrite { Options, DisplayColumns, ColumnWidths, PlacementAtExit };

std::ostream& operator<<(std::ostream& out, SettingsWrite write)
{
    const char* const names[] = {"Options", "DisplayColumns", "ColumnWidths", "PlacementAtExit"};
    return out << names[static_cast<int>(write)];
}

class SettingsFailure : public test::WindowTest, public ::testing::WithParamInterface<SettingsWrite> {
protected:
    // Makes the write as the user does, and checks what the window does
    // after the failure.
    void WriteAndGoOn()
    {
        switch (GetParam()) {
        case SettingsWrite::Options: {
            COptionsDlg dialog(frame.get());
            dialog.show();
            Click(dialog, COptionsDlg::kSendMailRadio);
            Click(dialog, COptionsDlg::kOkButton);
            // Open for Cancel or another try.
            EXPECT_TRUE(dialog.isVisible());
            break;
        }
        case SettingsWrite::DisplayColumns: {
            CDisplayColumnsDlg dialog(frame.get());
            dialog.show();
            Click(dialog, CDisplayColumnsDlg::kDownButton);
            Click(dialog, CDisplayColumnsDlg::kOkButton);
            EXPECT_TRUE(dialog.isVisible());
            break;
        }
        case SettingsWrite::ColumnWidths:
            // The widths are saved when another group is chosen; the list
            // shows that group all the same.
            list().horizontalHeader()->resizeSection(0, 180);
            SelectGroup("work");
            EXPECT_EQ(model().rowCount(), 2);
            break;
        case SettingsWrite::PlacementAtExit:
            frame->move(30, 40);
            // The exit goes on, with the people saved.
            std::filesystem::remove(Path("kavel.dat"));
            EXPECT_TRUE(frame->RunExitSteps());
            EXPECT_EQ(Read("kavel.dat"), test::kSamplePeople);
            break;
        }
    }
};

TEST_P(SettingsFailure, NamesTheFileAndTheReasonAndTheWindowGoesOn)
{
    Open();
    const std::string settings = Read("kavel.ini");
    ASSERT_EQ(::chmod(Path("kavel.ini").c_str(), 0444), 0);
    dialogs.nextAnswers = {MessageAnswer::Ok};

    WriteAndGoOn();

    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              "ファイル " + PathToQString(Path("kavel.ini")) + " に書き込めませんでした。\nファイルは読み取り専用です。");
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(Read("kavel.ini"), settings);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, SettingsFailure,
                         ::testing::Values(SettingsWrite::Options, SettingsWrite::DisplayColumns,
                                           SettingsWrite::ColumnWidths, SettingsWrite::PlacementAtExit),
                         ::testing::PrintToStringParamName());

}  // namespace
}  // namespace kavel
