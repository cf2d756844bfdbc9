#include "app/kavel_app.h"

int main(int argc, char** argv)
{
    kavel::CKavelApp app(argc, argv);
    if (!app.InitInstance())
        return kavel::CKavelApp::kAlreadyRunning;
    return kavel::CKavelApp::exec();
}
