// Not built yet: the routines below keep their interface and do nothing.
#include "calc/format.h"

#include <cstdio>

ErrorStateRecord ErrorState;

void ShowValue(HWND hwnd, char* buffer, const Real* value, Word*) {
    std::snprintf(buffer, kDisplaySize, "% .17LG", *value);
    SetDlgItemText(hwnd, IDC_DISPLAY, buffer);
}
void ShowResult(HWND hwnd, char* buffer, const Real* x, Word* status) {
    ShowValue(hwnd, buffer, x, status);
    status[S_NEWNUM] = 1;
    status[S_NOLIFT] = 0;
}
bool InstallFloatingPointTraps() { return true; }
