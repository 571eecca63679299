// Not built yet: the routines below keep their interface and do nothing.
#include "calc/entry.h"

#include "calc/format.h"

#include <cstdlib>

Real DisplayValue(const char* display, const Word*) { return std::strtold(display, nullptr); }
void NewNumberStep(HWND, int) {}
void AppendChar(HWND, char) {}
void DigitKey(HWND, int) {}
void HexDigitKey(HWND, int) {}
void DecimalPointKey(HWND) {}
void ExponentKey(HWND) {}
void SignKey(HWND) {}
void BackspaceKey(HWND) {}
void PasteKey(HWND) {}
void TakeDisplay(HWND hwnd) {
    State.Stack[0] = DisplayValue(State.Display, State.Status);
    ShowResult(hwnd, State.Display, &State.Stack[0], State.Status);
}
void ShowLastKey(HWND hwnd, const char* text) { SetDlgItemText(hwnd, IDC_LASTKEY, text); }
void ShowDisplay(HWND hwnd) { SetDlgItemText(hwnd, IDC_DISPLAY, State.Display); }
