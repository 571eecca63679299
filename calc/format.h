// Formatting x into the display line, error messages, and the pending-error
// record that ShowResult reports and clears.
#pragma once

#include "calc/state.h"

// Floating-point exception kinds, as the trap handler records them.
enum FpeKind : int {
    FPE_NONE = 0,
    FPE_INVALID = 0x81,
    FPE_DENORMAL = 0x82,
    FPE_ZERODIVIDE = 0x83,
    FPE_OVERFLOW = 0x84,
    FPE_UNDERFLOW = 0x85,
    FPE_INEXACT = 0x86,
    FPE_STACKOVERFLOW = 0x8A,
    FPE_STACKUNDERFLOW = 0x8B,
    FPE_SQRTNEG = 0x88,
};

// Formats value into the buffer by base, display mode and digits, and shows it.
// With an error pending: clears ErrorState and shows the buffer unchanged.
void ShowValue(HWND hwnd, char* buffer, const Real* value, Word* status);
// The end of an operation: puts the pending error's message into the buffer,
// then ShowValue, then S_NEWNUM = 1 and S_NOLIFT = 0.
void ShowResult(HWND hwnd, char* buffer, const Real* x, Word* status);

// Installs the floating-point trap handling. Returns false when it cannot.
bool InstallFloatingPointTraps();
