// Not built yet: the routines below keep their interface and do nothing.
#include "dialogs/dialogs.h"

BOOL VIEWDLGPROC(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
void OnVariables(HWND, WPARAM, LPARAM) {}
