// Not built yet: the routines below keep their interface and do nothing.
#include "dialogs/dialogs.h"

BOOL STATISTICSDLGPROC(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
void OnSetX(HWND, WPARAM, LPARAM) {}
void SumPlus(HWND) {}
void SumMinus(HWND) {}
