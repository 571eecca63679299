// Not built yet: the routines below keep their interface and do nothing.
#include "dialogs/dialogs.h"

BOOL ANGLEDLGPROC(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
void OnAngleMode(HWND, WPARAM, LPARAM) {}
