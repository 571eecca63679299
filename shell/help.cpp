// Help: the calculator's help file "VEXILO.HLP" (the pages of
// resources/help, compiled into the program) through the help viewer.
#include "shell/shell.h"

#include "platform/winhelp.h"

extern const HelpBook VexiloHelp;

namespace {

constexpr const char* kHelpFile = "VEXILO.HLP";
constexpr const char* kHelpOnHelpFile = "WINHELP.HLP";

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
    case CMD_HELP: // the help button and the H key
    case CMD_HELP_CONTENTS:
        WinHelp(hwnd, kHelpFile, HELP_CONTENTS, 0);
        break;
    case CMD_HELP_ON_HELP:
        WinHelp(hwnd, kHelpOnHelpFile, HELP_CONTENTS, 0);
        break;
    case CMD_HELP_SEARCH: // the viewer opens its search
        WinHelp(hwnd, kHelpFile, HELP_PARTIALKEY, reinterpret_cast<ULONG_PTR>(""));
        break;
    default:
        break;
    }
}

// When the window closes.
void CloseHelp(HWND hwnd) {
    RegisterBook();
    WinHelp(hwnd, kHelpFile, HELP_QUIT, 0);
}
