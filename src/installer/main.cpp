// setup.run: installs the address book from the folder it lies in, as its
// setup.INF describes, and removes the installation again.

#include "installer/setup_main.h"
#include "platform/file_error.h"
#include "platform/gui/translations.h"
#include "platform/gui/ui_font.h"
#include "platform/single_instance.h"

#include <QApplication>
#include <QIcon>

#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    kavel::TreatFileSizeLimitAsError();
    // Taken before Qt removes the options it knows from argv.
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::error_code error;
    const std::string selfPath = std::filesystem::read_symlink("/proc/self/exe", error).string();

    kavel::ProvideRuntimeFolder();
    QApplication application(argc, argv);
    kavel::InstallJapaneseQtTexts(application);
    kavel::UseProportionalJapaneseFont(application);
    QApplication::setWindowIcon(QIcon(":/installer/setup.svg"));
    return kavel::setup::RunSetup(selfPath, arguments);
}
