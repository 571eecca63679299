// Not built yet: the routines below keep their interface and do nothing.
#include "dialogs/dialogs.h"

BOOL CLEARDLGPROC(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
void OnClear(HWND, WPARAM, LPARAM) {}
