// Not built yet: the routines below keep their interface and do nothing.
#include "dialogs/dialogs.h"

BOOL PROGRAMFLAGSDLGPROC(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
void OnFlags(HWND, WPARAM, LPARAM) {}
