// vexilo-setup: the installer of the calculator, on the desktop.
#include "platform/qt/qtscreen_api.h"
#include "tools/options/standard_options.h"
#include "tools/setup/installer.h"

namespace {

const vexopt::Command kCommand{
    "vexilo-setup",
    "",
    "The installer of the calculator: it asks for a directory (~/vexilo by\n"
    "default), copies the calculator, its icon and help pages into it and adds\n"
    "a desktop menu entry in $XDG_DATA_HOME/applications.",
    {}};

} // namespace

int main(int argc, char** argv) {
    if (int status = vexopt::AnswerStandardOptions(argc, argv, kCommand); status >= 0)
        return status;
    vexsetup::InstallerOptions options =
        vexsetup::DefaultInstallerOptions(vexsetup::OwnProgramPath(argv[0]));
    return RunOnQtScreen(argc, argv,
                         [&] { return static_cast<int>(vexsetup::RunInstaller(options)); });
}
