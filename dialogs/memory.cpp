// Not built yet: the routines below keep their interface and do nothing.
#include "dialogs/dialogs.h"

BOOL MEMORYDLGPROC(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
