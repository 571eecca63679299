// Complex operations on w = x + i·y and u = z + i·t (the cmplx prefix).
#pragma once

#include "calc/state.h"

void CxAdd(HWND hwnd);
void CxSubtract(HWND hwnd);
void CxMultiply(HWND hwnd);
void CxDivide(HWND hwnd);
void CxExp(HWND hwnd);
void CxLn(HWND hwnd);
void CxSin(HWND hwnd);
void CxCos(HWND hwnd);
void CxTan(HWND hwnd);
void CxSign(HWND hwnd);

// w = u / w on the stack registers starting at x.
void ComplexDivide(Real* x);
