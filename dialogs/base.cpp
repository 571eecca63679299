// Not built yet: the routines below keep their interface and do nothing.
#include "dialogs/dialogs.h"

BOOL BASEDLGPROC(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
void OnBaseMode(HWND, WPARAM, LPARAM) {}
