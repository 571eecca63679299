// The program flags 0 to 3 and their indicator (IDC_FLAGSIND).
#include "program/program.h"

void FlagsIndicatorText(const Word* flags, char text[5]) {
    for (int k = 0; k < 4; ++k)
        text[k] = flags[k] != 0 ? static_cast<char>('0' + k) : ' ';
    text[4] = '\0';
}

void ShowFlagsIndicator(HWND hwnd) {
    char text[5];
    FlagsIndicatorText(State.ProgramFlags, text);
    SetDlgItemText(hwnd, IDC_FLAGSIND, text);
}
