// Keyboard routing: key messages become command codes.
#pragma once

#include "calc/state.h"

// The code of a key after the scan-code corrections of layout-dependent keys.
int CorrectByScanCode(int vk, int scanCode, bool shift);

// Key translation: (virtual-key code, status words, Shift) -> command code;
// 0 means that the key carries no command. F5, F6 and F7 are r/s, xeq and
// gto; while a register or a label is awaited a letter names it.
int TranslateKey(int code, const Word* status, bool shift);

// WM_KEYDOWN and WM_KEYUP of the main window. A key's command is decided
// when it is pressed (its button is then drawn pushed) and carried out when
// it is released; a release whose press the main window did not take does
// nothing. Ctrl held with another key makes a chord (Ctrl+C copies, Ctrl+V
// pastes, Ctrl+Z undoes, Ctrl+Y redoes), not the ctrl key. A key pressed
// with Alt (WM_SYSKEYDOWN) is no calculator key; WM_SYSKEYUP, a key let go
// while Alt is held, only forgets what its press decided.
void KeyboardRouting(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Forgets every key press the routing took (their buttons drawn released):
// their releases do nothing. For a new main window, and when the main window
// is activated again after a dialog, so that a key pressed before the dialog
// and released in it cannot act later.
void ForgetKeyPresses(HWND hwnd);
