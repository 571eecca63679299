// Not built yet: the routines below keep their interface and do nothing.
#include "calc/complex.h"

void CxAdd(HWND) {}
void CxSubtract(HWND) {}
void CxMultiply(HWND) {}
void CxDivide(HWND) {}
void CxExp(HWND) {}
void CxLn(HWND) {}
void CxSin(HWND) {}
void CxCos(HWND) {}
void CxTan(HWND) {}
void CxSign(HWND) {}
void ComplexDivide(Real*) {}
