// vexilo-setup: the installer of the calculator, on the desktop (on
// Windows: setup.exe, on the Win32 screen).
#include "tools/options/standard_options.h"
#include "tools/setup/installer.h"
#ifdef _WIN32
#include "platform/win32/native_system.h"
#include "platform/win32/win32screen_api.h"
#else
#include "platform/qt/qtscreen_api.h"
#endif

namespace {

const vexopt::Command kCommand{
    "vexilo-setup",
    "",
#ifdef _WIN32
    "The installer of the calculator: it asks for a folder\n"
    "(%LOCALAPPDATA%\\Programs\\Vexilo by default), copies the calculator and\n"
    "its icon into it from the folder of setup.exe and adds a shortcut to the\n"
    "Start menu.",
#else
    "The installer of the calculator: it asks for a directory (~/vexilo by\n"
    "default), copies the calculator, its icon and help pages into it and adds\n"
    "a desktop menu entry in $XDG_DATA_HOME/applications.",
#endif
    {}};

} // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // Started from a console: --help is answered there, and Ctrl+C is heard.
    w32::UseParentConsole();
#endif
    if (int status = vexopt::AnswerStandardOptions(argc, argv, kCommand); status >= 0)
        return status;
    vexsetup::InstallerOptions options =
        vexsetup::DefaultInstallerOptions(vexsetup::OwnProgramPath(argv[0]));
#ifdef _WIN32
    return RunOnWin32Screen([&] { return static_cast<int>(vexsetup::RunInstaller(options)); });
#else
    return RunOnQtScreen(argc, argv,
                         [&] { return static_cast<int>(vexsetup::RunInstaller(options)); });
#endif
}
