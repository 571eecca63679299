#include "calc/mathlib.h"

#include "calc/error_state.h"
#include "calc/fpu.h"

#include <cerrno>
#include <cfenv>
#include <cfloat>
#include <cmath>

namespace {

// Keeps the library's internal flags out of the calculator's: the flags are
// saved when a routine starts and put back when it ends.
class LibraryFlags {
  public:
    LibraryFlags() : kept_(true) {}

    // The library reported an underflow during this routine.
    bool Underflowed() const { return (RaisedFloatingPointFlags() & FE_UNDERFLOW) != 0; }

  private:
    FloatingPointFlagsKept kept_;
};

Real Fail(int error, Real value) {
    ErrorState.MathError = error;
    return value;
}

// The range errors of a result r computed from finite arguments.
Real RangeChecked(Real r, const LibraryFlags& flags) {
    if (std::isinf(r))
        return Fail(ERANGE, std::copysign(LDBL_MAX, r));
    if (std::isnan(r))
        return Fail(EDOM, 0);
    if (std::fabs(r) < LDBL_MIN && flags.Underflowed())
        return Fail(ERANGE, 0);
    return r;
}

template <typename F> Real Logarithm(Real v, F f) {
    LibraryFlags flags;
    if (std::isnan(v))
        return v;
    if (v < 0)
        return Fail(EDOM, -LDBL_MAX);
    if (v == 0)
        return Fail(ERANGE, -LDBL_MAX);
    return f(v);
}

template <typename F> Real Trigonometric(Real radians, F f) {
    LibraryFlags flags;
    if (std::isnan(radians))
        return radians;
    if (!(std::fabs(radians) < kTrigArgumentLimit))
        return Fail(ERANGE, 0);
    return RangeChecked(f(radians), flags);
}

// A function defined everywhere: only its result's range can fail.
template <typename F> Real Everywhere(Real v, F f) {
    LibraryFlags flags;
    Real r = f(v);
    if (!std::isfinite(v))
        return r;
    return RangeChecked(r, flags);
}

template <typename F> Real Arc(Real v, F f) {
    LibraryFlags flags;
    if (std::isnan(v))
        return v;
    if (std::fabs(v) > 1)
        return Fail(EDOM, 0);
    return RangeChecked(f(v), flags);
}

} // namespace

Real MathSqrt(Real v) {
    LibraryFlags flags;
    if (v < 0)
        return Fail(EDOM, 0);
    return std::sqrt(v);
}

Real MathLn(Real v) {
    return Logarithm(v, [](Real a) { return std::log(a); });
}

Real MathLog10(Real v) {
    return Logarithm(v, [](Real a) { return std::log10(a); });
}

Real MathExp(Real v) {
    return Everywhere(v, [](Real a) { return std::exp(a); });
}

Real MathPow(Real base, Real exponent) {
    LibraryFlags flags;
    if (std::isnan(base) || std::isnan(exponent))
        return std::pow(base, exponent);
    if (base < 0 && std::isfinite(exponent) && exponent != std::trunc(exponent))
        return Fail(EDOM, 0);
    if (base == 0 && exponent < 0)
        return Fail(EDOM, 0);
    Real r = std::pow(base, exponent);
    if (!std::isfinite(base) || !std::isfinite(exponent))
        return r;
    return RangeChecked(r, flags);
}

Real MathSin(Real radians) {
    return Trigonometric(radians, [](Real a) { return std::sin(a); });
}

Real MathCos(Real radians) {
    return Trigonometric(radians, [](Real a) { return std::cos(a); });
}

Real MathTan(Real radians) {
    return Trigonometric(radians, [](Real a) { return std::tan(a); });
}

Real MathAsin(Real v) {
    return Arc(v, [](Real a) { return std::asin(a); });
}

Real MathAcos(Real v) {
    return Arc(v, [](Real a) { return std::acos(a); });
}

Real MathAtan(Real v) {
    return Everywhere(v, [](Real a) { return std::atan(a); });
}

Real MathSinh(Real v) {
    return Everywhere(v, [](Real a) { return std::sinh(a); });
}

Real MathCosh(Real v) {
    return Everywhere(v, [](Real a) { return std::cosh(a); });
}

Real MathTanh(Real v) {
    return Everywhere(v, [](Real a) { return std::tanh(a); });
}
