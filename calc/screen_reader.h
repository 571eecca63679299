// What screen readers are told about the main window: the display line is a
// read-only text named "display" whose value is the number as a person
// reads it, and each keypad button's shortcut is the keyboard key that
// presses it. A dialog without a caption whose first group box does not name
// it (Convert, Statistics) is named here.
#pragma once

#include "calc/state.h"
#include "platform/accessibility.h"

#include <string>

// The display text as a person reads it: without the sign position's blank
// and the entry cursor (" 78_" reads "78"); a message as it stands.
std::string DisplayAsRead(const std::string& display);

// The keyboard key that presses the key with command code `code` in the
// given base (no register letter or label awaited): the key whose
// virtual-key code is the code where there is one, else the first key,
// without Shift before with it, that the key translation turns into the
// code. Returns false for a code no key gives.
bool KeyboardKeyOf(int code, Word base, int* vk, bool* shift);

// The describer of the main window's controls (SetAccessibleDescriber).
bool DescribeMainWindowControl(HWND control, AccessibleDescription* description);
