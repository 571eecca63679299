// Help: the calculator's help file "VEXILO.HLP" (the pages of
// resources/help, compiled into the program) through the help viewer.
#include "shell/shell.h"

#include "platform/winhelp.h"

extern const HelpBook VexiloHelp;

namespace {

constexpr const char *kHelpFile = "VEXILO.HLP";
constexpr const char *kHelpOnHelpFile = "WINHELP.HLP";

void RegisterBook() {
    static bool registered = false;
    if (!registered)
        RegisterHelpFile(&VexiloHelp);
    registered = true;
}

} // namespace

void HelpCommand(HWND hwnd, int code) {
    RegisterBook();
    // The viewer's result is not looked at.
    switch (code) {
    case 72: // the help button and the H key
    case 74: // Help, Contents
        WinHelp(hwnd, kHelpFile, HELP_CONTENTS, 0);
        break;
    case 87: // Help, How to use Help
        WinHelp(hwnd, kHelpOnHelpFile, HELP_CONTENTS, 0);
        break;
    case 91: // Help, Search for Help on...: the viewer opens its search
        WinHelp(hwnd, kHelpFile, HELP_PARTIALKEY, reinterpret_cast<ULONG_PTR>(""));
        break;
    case 2: // the window closes
        WinHelp(hwnd, kHelpFile, HELP_QUIT, 0);
        break;
    default:
        break;
    }
}

void CloseHelp(HWND hwnd) {
    HelpCommand(hwnd, 2);
}
