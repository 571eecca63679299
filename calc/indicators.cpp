// The base, angle and display-mode indicators above the display line, and
// the whole record on the main window.
#include "calc/vexilo.h"

#include "program/program.h"

#include <cstdio>

// A mode word that holds none of its identifiers (a hand-edited state file,
// a stray private message) shows "?" with the word's value, so the person
// sees that something is off and nothing is read outside a table.

// The cases are a table: one line each.
// clang-format off

void ShowBaseIndicator(HWND hwnd) {
    char text[16]; // room for any 16-bit word
    switch (State.Status[S_BASE]) {
    case ID_DECIMAL: std::snprintf(text, sizeof text, "dec"); break;
    case ID_BINARY: std::snprintf(text, sizeof text, "bin"); break;
    case ID_OCTAL: std::snprintf(text, sizeof text, "oct"); break;
    case ID_HEX: std::snprintf(text, sizeof text, "hex"); break;
    default: std::snprintf(text, sizeof text, "?%d", State.Status[S_BASE]); break;
    }
    SetDlgItemText(hwnd, IDC_BASEIND, text);
}

void ShowAngleIndicator(HWND hwnd) {
    char text[16]; // room for any 16-bit word
    switch (State.Status[S_ANGLE]) {
    case ID_DEGREES: std::snprintf(text, sizeof text, "deg"); break;
    case ID_RADIANS: std::snprintf(text, sizeof text, "rad"); break;
    case ID_GRADS: std::snprintf(text, sizeof text, "grad"); break;
    default: std::snprintf(text, sizeof text, "?%d", State.Status[S_ANGLE]); break;
    }
    SetDlgItemText(hwnd, IDC_ANGLEIND, text);
}

void ShowModeIndicator(HWND hwnd) {
    char text[16]; // room for any 16-bit word
    switch (State.Status[S_DISPMODE]) {
    case ID_ALL: std::snprintf(text, sizeof text, "all"); break;
    case ID_FIXED: std::snprintf(text, sizeof text, "fix %i", State.Status[S_DIGITS]); break;
    case ID_SCIENTIFIC: std::snprintf(text, sizeof text, "sci %i", State.Status[S_DIGITS]); break;
    default: std::snprintf(text, sizeof text, "?%d", State.Status[S_DISPMODE]); break;
    }
    SetDlgItemText(hwnd, IDC_MODEIND, text);
}
// clang-format on

void ShowRecord(HWND hwnd, const char* lastKey) {
    const Word* s = State.Status;
    SetDlgItemText(hwnd, IDC_DISPLAY, State.Display);
    SetDlgItemText(hwnd, IDC_LASTKEY, lastKey);
    ShowBaseIndicator(hwnd);
    ShowAngleIndicator(hwnd);
    ShowModeIndicator(hwnd);
    ShowFlagsIndicator(hwnd);
    ShowInputPrompt(hwnd);
    EnableControlRange(hwnd, IDC_SECONDARY_FIRST, IDC_SECONDARY_LAST, s[S_CTRL] == 1);
    const bool reg = s[S_STO] == 1 || s[S_RCL] == 1;
    const bool label = s[S_LABEL] != 0 || s[S_LABEL2] != 0;
    EnableControlRange(hwnd, IDC_LETTER_A, IDC_LETTER_F, reg || label || s[S_BASE] == ID_HEX);
    EnableControlRange(hwnd, IDC_LETTER_G, IDC_LETTER_Z, reg || label);
    EnableControlRange(hwnd, IDC_LETTER_INDEX, IDC_LETTER_INDIRECT, reg);
}
