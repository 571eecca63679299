// Not built yet: the routines below keep their interface and do nothing.
#include "shell/shell.h"

void HelpCommand(HWND, int) {}
void CloseHelp(HWND) {}
