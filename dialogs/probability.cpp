// Not built yet: the routines below keep their interface and do nothing.
#include "dialogs/dialogs.h"

BOOL PROBABILITYDLGPROC(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
void OnProbability(HWND, WPARAM, LPARAM) {}
