// The desktop program: the calculator on the Qt screen.
#include "calc/vexilo.h"
#include "platform/ctl3d.h"
#include "platform/qt/qtscreen_api.h"
#include "tools/options/standard_options.h"

#include <cstdlib>
#include <cstring>

namespace {

// The calculator takes no arguments of its own: everything it keeps is in
// its state file.
const vexopt::Command kCommand{
    "vexilo",
    "",
    "The RPN scientific calculator on the desktop. Its state is kept in\n"
    "$XDG_CONFIG_HOME/vexilo/vexilo.ini (~/.config/vexilo/vexilo.ini).",
    {}};

// The names the desktop entry gives (StartupWMClass, its file name, Icon).
const DesktopIdentity kIdentity{"vexilo", "com.quorvane.Vexilo", "vexilo"};

} // namespace

int main(int argc, char** argv) {
    if (int status = vexopt::AnswerStandardOptions(argc, argv, kCommand); status >= 0)
        return status;
    // VEXILO_NO_3D=1 makes the 3-D control library refuse the registration,
    // so the calculator runs with the plain look.
    if (const char* no3d = std::getenv("VEXILO_NO_3D");
        no3d && *no3d && std::strcmp(no3d, "0") != 0)
        Ctl3dForceFailure(true);
    return RunOnQtScreen(argc, argv, kIdentity,
                         [] { return VexiloMain(VexiloInstance(), nullptr, "", SW_SHOW); });
}
