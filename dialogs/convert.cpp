// Not built yet: the routines below keep their interface and do nothing.
#include "dialogs/dialogs.h"

BOOL CONVERTDLGPROC(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
void OnConvert(HWND, WPARAM, LPARAM) {}
