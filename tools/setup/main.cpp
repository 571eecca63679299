// vexilo-setup: the installer of the calculator, on the desktop.
#include "platform/qt/qtscreen_api.h"
#include "tools/setup/installer.h"

int main(int argc, char** argv) {
    vexsetup::InstallerOptions options =
        vexsetup::DefaultInstallerOptions(vexsetup::OwnProgramPath(argv[0]));
    return RunOnQtScreen(argc, argv,
                         [&] { return static_cast<int>(vexsetup::RunInstaller(options)); });
}
