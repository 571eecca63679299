// Formatting x into the display line, with the message of the pending error
// (calc/error_state.h), which ShowResult reports and clears.
#pragma once

#include "calc/error_state.h"
#include "calc/state.h"

// Formats value into the buffer by base, display mode and digits, and shows it.
// With an error pending: clears ErrorState and shows the buffer unchanged.
void ShowValue(HWND hwnd, char* buffer, const Real* value, Word* status);
// The end of an operation: puts the pending error's message into the buffer,
// then ShowValue, then S_NEWNUM = 1 and S_NOLIFT = 0.
void ShowResult(HWND hwnd, char* buffer, const Real* x, Word* status);
