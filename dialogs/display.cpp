// Not built yet: the routines below keep their interface and do nothing.
#include "dialogs/dialogs.h"

BOOL DISPLAYDLGPROC(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
void OnDisplayMode(HWND, WPARAM, LPARAM) {}
