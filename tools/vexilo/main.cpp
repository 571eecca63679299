// The desktop program: the calculator on the Qt screen (on Windows, on the
// Win32 screen).
#include "calc/vexilo.h"
#include "platform/ctl3d.h"
#include "tools/options/standard_options.h"
#ifdef _WIN32
#include "platform/win32/native_system.h"
#include "platform/win32/win32screen_api.h"
#else
#include "platform/qt/qtscreen_api.h"
#endif

#include <cstdlib>
#include <cstring>

namespace {

// The calculator takes no arguments of its own: everything it keeps is in
// its state file.
const vexopt::Command kCommand{
    "vexilo",
    "",
#ifdef _WIN32
    "The RPN scientific calculator on the desktop. Its state is kept in\n"
    "%APPDATA%\\Vexilo\\vexilo.ini.",
#else
    "The RPN scientific calculator on the desktop. Its state is kept in\n"
    "$XDG_CONFIG_HOME/vexilo/vexilo.ini (~/.config/vexilo/vexilo.ini).",
#endif
    {}};

#ifndef _WIN32
// The names the desktop entry gives (StartupWMClass, its file name, Icon).
const DesktopIdentity kIdentity{"vexilo", "com.quorvane.Vexilo", "vexilo"};
#endif

} // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // Started from a console, the program answers --help there and hears
    // its Ctrl+C (which saves and closes, as the close button does).
    w32::UseParentConsole();
#endif
    if (int status = vexopt::AnswerStandardOptions(argc, argv, kCommand); status >= 0)
        return status;
    // VEXILO_NO_3D=1 makes the 3-D control library refuse the registration,
    // so the calculator runs with the plain look.
    if (const char* no3d = std::getenv("VEXILO_NO_3D");
        no3d && *no3d && std::strcmp(no3d, "0") != 0)
        Ctl3dForceFailure(true);
#ifdef _WIN32
    return RunOnWin32Screen([] { return VexiloMain(VexiloInstance(), nullptr, "", SW_SHOW); });
#else
    return RunOnQtScreen(argc, argv, kIdentity,
                         [] { return VexiloMain(VexiloInstance(), nullptr, "", SW_SHOW); });
#endif
}
