// Keyboard routing: key messages become command codes.
#pragma once

#include "calc/state.h"

// The code of a key after the scan-code corrections of layout-dependent keys.
int CorrectByScanCode(int vk, int scanCode, bool shift);

// Key translation: (virtual-key code, status words, Shift) -> command code;
// 0 means that the key carries no command.
int TranslateKey(int code, const Word* status, bool shift);

// WM_KEYDOWN and WM_KEYUP of the main window.
void KeyboardRouting(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
