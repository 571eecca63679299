// Not built yet: the routines below keep their interface and do nothing.
#include "calc/realops.h"

void OpSqrt(HWND) {}
void OpExp(HWND) {}
void OpLn(HWND) {}
void OpPower(HWND) {}
void OpInverse(HWND) {}
void OpSin(HWND) {}
void OpCos(HWND) {}
void OpTan(HWND) {}
void OpSinh(HWND) {}
void OpCosh(HWND) {}
void OpTanh(HWND) {}
void OpAdd(HWND) {}
void OpSubtract(HWND) {}
void OpMultiply(HWND) {}
void OpDivide(HWND) {}
void OpRoll(HWND) {}
void OpSwap(HWND) {}
void OpEnter(HWND) {}
void OpClearX(HWND) {}
void OpSquare(HWND) {}
void OpTenPower(HWND) {}
void OpLog(HWND) {}
void OpPercent(HWND) {}
void OpPercentChange(HWND) {}
void OpAsin(HWND) {}
void OpAcos(HWND) {}
void OpAtan(HWND) {}
void OpHypAsin(HWND) {}
void OpHypAcos(HWND) {}
void OpHypAtan(HWND) {}
void OpPi(HWND) {}
void OpLastX(HWND) {}
void OpHypPrefix(HWND) {}
void OpCmplxPrefix(HWND) {}
