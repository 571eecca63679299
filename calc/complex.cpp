// Complex operations on w = x + i·y and u = z + i·t.
//
// The binary operations compute u op w, u being the left operand as RPN
// keys it; they leave u in z and t (the stack does not drop). Angles are
// radians whatever the angle mode. Each function value is one call of the
// extended-precision math routine (calc/mathlib.h, which records its own
// errors); the products and sums are done in the order written, so results
// agree with the library to the last digit.
#include "calc/complex.h"

#include "calc/entry.h"
#include "calc/format.h"
#include "calc/mathlib.h"

namespace {

// The start of every complex operation: v from the display line, last x = v,
// x = v. (The key table gives the last-key line its text first.)
Real* Begin() {
    Real* s = State.Stack;
    Real v = DisplayValue(State.Display, State.Status);
    s[4] = v;
    s[0] = v;
    return s;
}

// The end: the prefix is gone even when the operation failed.
void End(HWND hwnd) {
    State.Status[S_CMPLX] = 0;
    ShowResult(hwnd, State.Display, &State.Stack[0], State.Status);
}

} // namespace

void ComplexDivide(Real* x) {
    Real a = x[0], b = x[1], c = x[2], d = x[3];
    Real den = a * a + b * b;
    x[0] = (a * c + b * d) / den;
    x[1] = (a * d - b * c) / den;
}

void CxAdd(HWND hwnd) {
    Real* s = Begin();
    Real a = s[0], b = s[1];
    s[0] = a + s[2];
    s[1] = b + s[3];
    End(hwnd);
}

void CxSubtract(HWND hwnd) {
    Real* s = Begin();
    Real a = s[0], b = s[1];
    s[0] = s[2] - a;
    s[1] = s[3] - b;
    End(hwnd);
}

void CxMultiply(HWND hwnd) {
    Real* s = Begin();
    Real a = s[0], b = s[1], z = s[2], t = s[3];
    s[0] = z * a - b * t;
    s[1] = b * z + t * a;
    End(hwnd);
}

void CxDivide(HWND hwnd) {
    Real* s = Begin();
    ComplexDivide(s);
    End(hwnd);
}

void CxExp(HWND hwnd) {
    Real* s = Begin();
    Real a = s[0], b = s[1];
    Real ea = MathExp(a);
    s[0] = ea * MathCos(b);
    s[1] = ea * MathSin(b);
    End(hwnd);
}

// The angle is the one-argument arc tangent of b / a: for a negative real
// part it is the angle of -w, π away from the principal value.
void CxLn(HWND hwnd) {
    Real* s = Begin();
    Real a = s[0], b = s[1];
    s[0] = MathLn(MathSqrt(b * b + a * a));
    s[1] = MathAtan(b / a);
    End(hwnd);
}

void CxSin(HWND hwnd) {
    Real* s = Begin();
    Real a = s[0], b = s[1];
    s[0] = MathSin(a) * MathCosh(b);
    s[1] = MathSinh(b) * MathCos(a);
    End(hwnd);
}

void CxCos(HWND hwnd) {
    Real* s = Begin();
    Real a = s[0], b = s[1];
    s[0] = MathCosh(b) * MathCos(a);
    s[1] = -(MathSinh(b) * MathSin(a));
    End(hwnd);
}

// tan w = sin w / cos w, divided by the rule of ComplexDivide; z and t are
// not touched.
void CxTan(HWND hwnd) {
    Real* s = Begin();
    Real a = s[0], b = s[1];
    Real sa = MathSin(a), ca = MathCos(a), shb = MathSinh(b), chb = MathCosh(b);
    Real q[4] = {ca * chb, -(sa * shb), sa * chb, ca * shb}; // D, then N
    ComplexDivide(q);
    s[0] = q[0];
    s[1] = q[1];
    End(hwnd);
}

void CxSign(HWND hwnd) {
    Real* s = Begin();
    s[0] = -s[0];
    s[1] = -s[1];
    End(hwnd);
}
