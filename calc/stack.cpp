// Stack primitives, the entry reset and the angle conversions.
#include "calc/stack.h"

#include <cstring>

namespace {

// The stored constants, as the 80-bit values they round to.
constexpr Real kPiOver180 = 0.0174532925199432955540L;
// In grads a half turn is 200, so 100 grads times this factor gives about 1.5708, a right angle in
// radians.
constexpr Real kPiOver200 = 0.0157079632679489659988L;
constexpr Real k180OverPi = 57.2957795130823215810L;
constexpr Real k200OverPi = 63.6619772367581350896L;
// Ninety degrees and a hundred grads are the same angle: 90 times ten ninths gives 100, and nine
// tenths takes it back.
constexpr Real kTenNinths = 1.11111111111111111112L;
constexpr Real kNineTenths = 0.899999999999999999978L;

} // namespace

// Copies from t downwards, so that each value is read before it is overwritten. The old t is lost,
// x stays in both x and y, and last x in x[4] is untouched.
void Lift(Real* x) {
    x[3] = x[2];
    x[2] = x[1];
    x[1] = x[0];
}

// Leaves x alone and keeps t, so z and t are equal afterwards.
void Drop(Real* x) {
    x[1] = x[2];
    x[2] = x[3];
}

void RollDown(Real* x) {
    Real old = x[0];
    x[0] = x[1];
    x[1] = x[2];
    x[2] = x[3];
    x[3] = old;
}

void Swap(Real* x) {
    Real t = x[0];
    x[0] = x[1];
    x[1] = t;
}

// Entry position 1 is the index of the zero, so the first character typed goes over it.
void ResetEntry(char* display, Word* status) {
    std::memset(display, 0, kDisplaySize);
    display[0] = ' ';
    display[1] = '0';
    status[S_ENTRYPOS] = 1;
    status[S_EXPONENT] = 0;
}

Real ToRadians(Real v, Word angleMode) {
    if (angleMode == ID_DEGREES)
        return v * kPiOver180;
    if (angleMode == ID_GRADS)
        return v * kPiOver200;
    return v;
}

Real FromRadians(Real v, Word angleMode) {
    if (angleMode == ID_DEGREES)
        return v * k180OverPi;
    if (angleMode == ID_GRADS)
        return v * k200OverPi;
    return v;
}

Real FromDegrees(Real v, Word angleMode) {
    if (angleMode == ID_RADIANS)
        return v * kPiOver180;
    if (angleMode == ID_GRADS)
        return v * kTenNinths;
    return v;
}

Real FromGrads(Real v, Word angleMode) {
    if (angleMode == ID_DEGREES)
        return v * kNineTenths;
    if (angleMode == ID_RADIANS)
        return v * kPiOver200;
    return v;
}
