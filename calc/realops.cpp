// The real-number operations of the keypad. Each takes v from the display
// line, not from the x register, and ends with ShowResult (ENTER and last x
// with ShowValue; clear x shows the buffer as it stands). The key table
// (calc/keys.cpp) gives each its key, its layer and its last-key text.
#include "calc/realops.h"

#include "calc/entry.h"
#include "calc/format.h"
#include "calc/mathlib.h"
#include "calc/stack.h"

namespace {

// The stored constants, as the 80-bit values they round to.
constexpr Real kPi = 3.14159265358979319992L; // the decimal 3.1415926535897932
constexpr Real kPercent = 0.00999999999999999999980L;

Real* Stack() {
    return State.Stack;
}
Real Operand() {
    return DisplayValue(State.Display, State.Status);
}
void Result(HWND hwnd) {
    ShowResult(hwnd, State.Display, &State.Stack[0], State.Status);
}

// U: last x = v; x = f(v).
template <typename F> void Unary(HWND hwnd, F f) {
    Real v = Operand();
    Stack()[4] = v;
    Stack()[0] = f(v);
    Result(hwnd);
}

// B: last x = v; x = v; x = f(y, v); the stack drops.
template <typename F> void Binary(HWND hwnd, F f) {
    Real* s = Stack();
    Real v = Operand();
    s[4] = v;
    s[0] = v;
    s[0] = f(s[1], v);
    Drop(s);
    Result(hwnd);
}

// B0: last x = v; x = f(y, v); y, z, t stay.
template <typename F> void BinaryKeep(HWND hwnd, F f) {
    Real* s = Stack();
    Real v = Operand();
    s[4] = v;
    s[0] = f(s[1], v);
    Result(hwnd);
}

Word Angle() {
    return Status()[S_ANGLE];
}

} // namespace

void OpSqrt(HWND hwnd) {
    Unary(hwnd, MathSqrt);
}
void OpExp(HWND hwnd) {
    Unary(hwnd, MathExp);
}
void OpLn(HWND hwnd) {
    Unary(hwnd, MathLn);
}
void OpPower(HWND hwnd) {
    Binary(hwnd, MathPow);
}
void OpInverse(HWND hwnd) {
    Unary(hwnd, [](Real v) { return 1 / v; });
}

void OpSin(HWND hwnd) {
    Unary(hwnd, [](Real v) { return MathSin(ToRadians(v, Angle())); });
}
void OpCos(HWND hwnd) {
    Unary(hwnd, [](Real v) { return MathCos(ToRadians(v, Angle())); });
}
void OpTan(HWND hwnd) {
    Unary(hwnd, [](Real v) { return MathTan(ToRadians(v, Angle())); });
}

// The hyperbolic functions work in natural units, whatever the angle mode.
void OpSinh(HWND hwnd) {
    Status()[S_HYP] = 0;
    Unary(hwnd, MathSinh);
}
void OpCosh(HWND hwnd) {
    Status()[S_HYP] = 0;
    Unary(hwnd, MathCosh);
}
void OpTanh(HWND hwnd) {
    Status()[S_HYP] = 0;
    Unary(hwnd, MathTanh);
}

void OpAdd(HWND hwnd) {
    Binary(hwnd, [](Real y, Real v) { return y + v; });
}
void OpSubtract(HWND hwnd) {
    Binary(hwnd, [](Real y, Real v) { return y - v; });
}
void OpMultiply(HWND hwnd) {
    Binary(hwnd, [](Real y, Real v) { return y * v; });
}
void OpDivide(HWND hwnd) {
    Binary(hwnd, [](Real y, Real v) { return y / v; });
}

void OpRoll(HWND hwnd) {
    Stack()[0] = Operand();
    RollDown(Stack());
    Result(hwnd);
}

void OpSwap(HWND hwnd) {
    Stack()[0] = Operand();
    Swap(Stack());
    Result(hwnd);
}

void OpEnter(HWND hwnd) {
    Real* s = Stack();
    s[0] = Operand();
    Lift(s);
    Status()[S_NEWNUM] = 1;
    Status()[S_NOLIFT] = 1; // the next number replaces the copy
    Status()[S_EXPONENT] = 0;
    ShowValue(hwnd, State.Display, &s[0], Status());
}

void OpClearX(HWND hwnd) {
    ResetEntry(State.Display, Status());
    ShowDisplay(hwnd);
    Status()[S_NEWNUM] = 1;
    Stack()[0] = 0;
    SetDlgItemText(hwnd, IDC_PROMPT, "");
}

void OpSquare(HWND hwnd) {
    Unary(hwnd, [](Real v) { return v * v; });
}
void OpTenPower(HWND hwnd) {
    Unary(hwnd, [](Real v) { return MathPow(10, v); });
}
void OpLog(HWND hwnd) {
    Unary(hwnd, MathLog10);
}

void OpPercent(HWND hwnd) {
    Binary(hwnd, [](Real y, Real v) { return (kPercent * y) * v; });
}
void OpPercentChange(HWND hwnd) {
    BinaryKeep(hwnd, [](Real y, Real v) { return ((v - y) / y) * 100; });
}

void OpAsin(HWND hwnd) {
    Unary(hwnd, [](Real v) { return FromRadians(MathAsin(v), Angle()); });
}
void OpAcos(HWND hwnd) {
    Unary(hwnd, [](Real v) { return FromRadians(MathAcos(v), Angle()); });
}
void OpAtan(HWND hwnd) {
    Unary(hwnd, [](Real v) { return FromRadians(MathAtan(v), Angle()); });
}

// The inverse hyperbolic functions, by their formulas, literally.
void OpHypAsin(HWND hwnd) {
    Status()[S_HYP] = 0;
    Unary(hwnd, [](Real v) { return MathLn(v + MathSqrt(v * v + 1)); });
}
void OpHypAcos(HWND hwnd) {
    Status()[S_HYP] = 0;
    Unary(hwnd, [](Real v) { return MathLn(v + MathSqrt(v * v - 1)); });
}
void OpHypAtan(HWND hwnd) {
    Status()[S_HYP] = 0;
    Unary(hwnd, [](Real v) { return 0.5L * MathLn((1 + v) / (1 - v)); });
}

// Pi pushes the stored π above the displayed value; while a number is typed
// the x register from before the typing is lifted first. The command path
// ends the ctrl layer after it.
void OpPi(HWND hwnd) {
    Real* s = Stack();
    if (Status()[S_NEWNUM] == 0)
        Lift(s);
    s[0] = Operand();
    Lift(s);
    s[0] = kPi;
    Result(hwnd);
}

void OpLastX(HWND hwnd) {
    Real* s = Stack();
    s[0] = Operand();
    Lift(s);
    s[0] = s[4];
    Status()[S_NEWNUM] = 1;
    Status()[S_NOLIFT] = 1; // the next number replaces the recalled value
    ShowValue(hwnd, State.Display, &s[0], Status());
}

void OpHypPrefix(HWND hwnd) {
    Status()[S_HYP] = 1;
}

void OpCmplxPrefix(HWND hwnd) {
    Stack()[0] = Operand();
    Status()[S_CMPLX] = 1;
}
