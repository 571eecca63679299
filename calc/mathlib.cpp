/*
 * Turns the raw functions of math_functions into calculator routines: a failure sets
 * ErrorState.MathError and yields a finite substitute value. Arguments are tested before the
 * library call, and RangeChecked judges the result where overflow or underflow counts as an error.
 * Success leaves MathError as it was, so an error recorded by an earlier call in the same formula
 * survives a later good one.
 */
#include "calc/mathlib.h"

#include "calc/error_state.h"
#include "calc/fpu.h"
#include "calc/mathlib_functions.h"

#include <cerrno>
#include <cfenv>
#include <cfloat>
#include <cmath>

namespace {

Real Fail(int error, Real value) {
    ErrorState.MathError = error;
    return value;
}

// The range errors of a result r computed from finite arguments.
Real RangeChecked(Real r, const FloatingPointFlagsKept& flags) {
    if (std::isinf(r))
        return Fail(ERANGE, std::copysign(LDBL_MAX, r));
    if (std::isnan(r))
        return Fail(EDOM, 0);
    // The flag is needed beside the size test: sin(0) is an exact 0, below LDBL_MIN, yet no
    // underflow.
    if (std::fabs(r) < LDBL_MIN && flags.Raised(FE_UNDERFLOW))
        return Fail(ERANGE, 0);
    return r;
}

template <typename F> Real Logarithm(Real v, F f) {
    FloatingPointFlagsKept flags(true);
    if (std::isnan(v))
        return v;
    if (v < 0)
        return Fail(EDOM, -LDBL_MAX);
    if (v == 0)
        return Fail(ERANGE, -LDBL_MAX);
    // No range check: the logarithm of a positive finite value stays within about 11400 of 0, and
    // positive infinity passes through.
    return f(v);
}

template <typename F> Real Trigonometric(Real radians, F f) {
    FloatingPointFlagsKept flags(true);
    if (std::isnan(radians))
        return radians;
    if (!(std::fabs(radians) < kTrigArgumentLimit))
        return Fail(ERANGE, 0);
    return RangeChecked(f(radians), flags);
}

// A function defined everywhere: only its result's range can fail.
template <typename F> Real Everywhere(Real v, F f) {
    FloatingPointFlagsKept flags(true);
    Real r = f(v);
    // An infinite argument may rightly give infinity, as e^v does, which RangeChecked would report
    // as an overflow.
    if (!std::isfinite(v))
        return r;
    return RangeChecked(r, flags);
}

template <typename F> Real Arc(Real v, F f) {
    FloatingPointFlagsKept flags(true);
    if (std::isnan(v))
        return v;
    if (std::fabs(v) > 1)
        return Fail(EDOM, 0);
    return RangeChecked(f(v), flags);
}

} // namespace

Real MathSqrt(Real v) {
    FloatingPointFlagsKept flags(true);
    if (v < 0)
        return Fail(EDOM, 0);
    return math_functions::Sqrt(v);
}

Real MathLn(Real v) {
    return Logarithm(v, math_functions::Log);
}

Real MathLog10(Real v) {
    return Logarithm(v, math_functions::Log10);
}

Real MathExp(Real v) {
    return Everywhere(v, math_functions::Exp);
}

Real MathPow(Real base, Real exponent) {
    FloatingPointFlagsKept flags(true);
    if (std::isnan(base) || std::isnan(exponent))
        return math_functions::Pow(base, exponent);
    if (base < 0 && std::isfinite(exponent) && exponent != std::trunc(exponent))
        return Fail(EDOM, 0);
    // Tested before the call because Pow would give an infinity here, which RangeChecked would
    // class as ERANGE, not EDOM.
    if (base == 0 && exponent < 0)
        return Fail(EDOM, 0);
    Real r = math_functions::Pow(base, exponent);
    if (!std::isfinite(base) || !std::isfinite(exponent))
        return r;
    return RangeChecked(r, flags);
}

Real MathSin(Real radians) {
    return Trigonometric(radians, math_functions::Sin);
}

Real MathCos(Real radians) {
    return Trigonometric(radians, math_functions::Cos);
}

Real MathTan(Real radians) {
    return Trigonometric(radians, math_functions::Tan);
}

Real MathAsin(Real v) {
    return Arc(v, math_functions::Asin);
}

Real MathAcos(Real v) {
    return Arc(v, math_functions::Acos);
}

Real MathAtan(Real v) {
    return Everywhere(v, math_functions::Atan);
}

Real MathSinh(Real v) {
    return Everywhere(v, math_functions::Sinh);
}

Real MathCosh(Real v) {
    return Everywhere(v, math_functions::Cosh);
}

Real MathTanh(Real v) {
    return Everywhere(v, math_functions::Tanh);
}

Real MathHypot(Real a, Real b) {
    FloatingPointFlagsKept flags(true);
    Real r = math_functions::Hypot(a, b);
    // Only overflow is tested, as RangeChecked would also reject tiny lengths. Two sides of 1e4932
    // give 1.41e4932, above LDBL_MAX (about 1.19e4932).
    if (std::isinf(r) && std::isfinite(a) && std::isfinite(b))
        return Fail(ERANGE, LDBL_MAX);
    return r;
}
