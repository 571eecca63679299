// The real-number operations of the keypad, one entry per key and layer.
// Each reads v from the display line and ends with ShowResult (or ShowValue
// where the operation says so). The last-key line shows the key table's text
// for the operation before it runs (calc/keys.h).
#pragma once

#include "platform/win.h"

// Primary layer.
void OpSqrt(HWND hwnd);
void OpExp(HWND hwnd);
void OpLn(HWND hwnd);
void OpPower(HWND hwnd);
void OpInverse(HWND hwnd);
void OpSin(HWND hwnd);
void OpCos(HWND hwnd);
void OpTan(HWND hwnd);
void OpSinh(HWND hwnd); // hyp prefix: consumes it
void OpCosh(HWND hwnd);
void OpTanh(HWND hwnd);
void OpAdd(HWND hwnd);
void OpSubtract(HWND hwnd);
void OpMultiply(HWND hwnd);
void OpDivide(HWND hwnd);
void OpRoll(HWND hwnd);
void OpSwap(HWND hwnd);
void OpEnter(HWND hwnd);
void OpClearX(HWND hwnd);

// Ctrl layer (the command path ends the layer).
void OpSquare(HWND hwnd);
void OpTenPower(HWND hwnd);
void OpLog(HWND hwnd);
void OpPercent(HWND hwnd);
void OpPercentChange(HWND hwnd);
void OpAsin(HWND hwnd);
void OpAcos(HWND hwnd);
void OpAtan(HWND hwnd);
void OpHypAsin(HWND hwnd); // hyp prefix: consumes it
void OpHypAcos(HWND hwnd);
void OpHypAtan(HWND hwnd);
void OpPi(HWND hwnd);
void OpLastX(HWND hwnd);
void OpHypPrefix(HWND hwnd);
void OpCmplxPrefix(HWND hwnd);
