// The desktop program: the calculator on the Qt screen.
#include "calc/vexilo.h"
#include "platform/ctl3d.h"
#include "platform/qt/qtscreen_api.h"

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    // VEXILO_NO_3D=1 makes the 3-D control library refuse the registration,
    // so the calculator runs with the plain look.
    if (const char* no3d = std::getenv("VEXILO_NO_3D");
        no3d && *no3d && std::strcmp(no3d, "0") != 0)
        Ctl3dForceFailure(true);
    return RunOnQtScreen(argc, argv,
                         [] { return VexiloMain(VexiloInstance(), nullptr, "", SW_SHOW); });
}
