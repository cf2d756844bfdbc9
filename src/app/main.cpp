#include "app/kavel_app.h"
#include "platform/file_error.h"
#include "platform/single_instance.h"

int main(int argc, char** argv)
{
    kavel::TreatFileSizeLimitAsError();
    kavel::ProvideRuntimeFolder();
    kavel::CKavelApp app(argc, argv);
    if (!app.InitInstance())
        return kavel::CKavelApp::kAlreadyRunning;
    return kavel::CKavelApp::exec();
}
