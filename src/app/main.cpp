/*
 * Sets up file-size and runtime-folder handling, creates the application, reads the data-folder
 * option, then builds the window and runs the event loop.
 */
#include "app/command_line.h"
#include "app/kavel_app.h"
#include "platform/file_error.h"
#include "platform/single_instance.h"

#include <cstdio>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    kavel::TreatFileSizeLimitAsError();
    kavel::ProvideRuntimeFolder();
    // Qt takes its own options (-platform, …) out of argc and argv.
    kavel::CKavelApp app(argc, argv);
    // Copied after the application is made, so "kavel -platform offscreen --data-folder d" leaves
    // only the last two.
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const kavel::CommandLine commandLine = kavel::ParseCommandLine(arguments);
    if (!commandLine.error.empty()) {
        std::fprintf(stderr, "kavel: %s\n", commandLine.error.c_str());
        return kavel::CKavelApp::kUsageError;
    }
    // Every false result, whatever its cause, exits with the value 1.
    if (!app.InitInstance(commandLine.dataFolder))
        return kavel::CKavelApp::kAlreadyRunning;
    return kavel::CKavelApp::exec();
}
