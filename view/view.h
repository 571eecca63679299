// The windows beside the calculator: the stack window and the tape window
// (View menu). Each is created when it is first opened.
#pragma once

#include "calc/state.h"

// The commands of the View menu (CMD_VIEW_STACK, CMD_VIEW_TAPE): true when
// code was one.
bool OnViewCommand(HWND main, int code);
// Closes the windows beside the calculator (the calculator closes).
void CloseViews(HWND main);
// Whether the stack window and the tape window are open.
bool StackWindowOpen();
bool TapeWindowOpen();
// A new main window: the windows that went with the last one are gone.
void ForgetClosedViews();
