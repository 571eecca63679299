// vexilo-setup: the installer of the calculator, on the desktop (on
// Windows: setup.exe, on the Win32 screen).
#include "tools/setup/installer.h"
#ifdef _WIN32
#include "platform/win32/win32screen_api.h"
#else
#include "platform/qt/qtscreen_api.h"
#endif

int main(int argc, char** argv) {
    vexsetup::InstallerOptions options =
        vexsetup::DefaultInstallerOptions(vexsetup::OwnProgramPath(argv[0]));
#ifdef _WIN32
    return RunOnWin32Screen([&] { return static_cast<int>(vexsetup::RunInstaller(options)); });
#else
    return RunOnQtScreen(argc, argv,
                         [&] { return static_cast<int>(vexsetup::RunInstaller(options)); });
#endif
}
