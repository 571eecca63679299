// The dialog transactions of the Convert, Probability and Parts dialogs.
//
// Each runs through one private message of the main window (WM_USER+7,
// WM_USER+6, WM_USER+4) with the same four steps:
//   (0, 1)              start: x is the value of the display line, read in
//                       the current base as every operation reads it
//   (radio identifier, 0) a choice: its result is shown at once
//   (1, 0)              OK: the result is kept
//   (2, 0)              Cancel: x comes back
// A nonzero lParam starts whatever wParam is, and wParam is then acted on.
// Each message ends with ShowResult, which reports what the step's own
// arithmetic raised: the handlers clear the floating-point flags first.
// The dialogs only send these messages; programs send the same ones, so the
// arithmetic lives in the main window's handlers, never in a dialog.
#pragma once

#include "calc/state.h"

#include <cstdint>

constexpr WPARAM kTransactionOK = 1;
constexpr WPARAM kTransactionCancel = 2;

// The registers of the transactions are the record Transactions beside the
// state record (calc/state.h).

// A text read as a decimal number, whatever the current base: leading blanks,
// a sign, digits with a point, an exponent; a text that begins no number
// (a message such as "OVERFLOW") reads as 0. The statistics' value texts are
// read so.
Real DecimalValue(const char* text);

// The dialog procedure that the Convert, Probability and Parts dialogs share:
// WM_INITDIALOG sends the start; a click on a choice that leaves its
// radio button checked sends that choice; OK and Cancel send themselves and
// end the dialog. `message` is the dialog's transaction message and
// `isChoice` tells its radio identifiers.
BOOL TransactionDialog(HWND dlg, UINT msg, WPARAM wParam, UINT message,
                       bool (*isChoice)(WPARAM id));
