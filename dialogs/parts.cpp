// Not built yet: the routines below keep their interface and do nothing.
#include "dialogs/dialogs.h"

BOOL PARTSDLGPROC(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
void OnParts(HWND, WPARAM, LPARAM) {}
