// The functions that the math routines (calc/mathlib.h) are made of, before
// their errors are classified: the one place that says which library
// computes each, so that the calculator shows the same digits wherever it
// is built, within 2 units in the last place (ulp) of the correctly rounded
// result (tools/mathcheck measures every function on both systems).
//
// Two libraries:
// - the C library's own extended functions: glibc on Linux, mingw's on
//   Windows;
// - GCC's libquadmath: the function evaluated in 113-bit quad precision and
//   rounded once to the extended format, which is the correctly rounded
//   result but in the rarest of cases. Every extended real is exactly a
//   quad, and the two formats share their exponent range, so that overflow
//   and underflow come at the same places.
//
// Three groups:
// - the square root, the logarithms and the arc tangent are the unit's own
//   instructions (fsqrt; fyl2x and fyl2xp1; fpatan), which glibc and mingw
//   use alike: the same bits on both systems, within an ulp;
// - glibc's exponential, sine, cosine, tangent, arc sine and cosine and
//   hypotenuse are within an ulp too, and Linux keeps them; mingw's are far
//   off (the sine, cosine and tangent of large arguments lose every digit,
//   the arc sine and cosine and the hypotenuse of tiny values are thousands
//   of ulp or more away, the exponential 2 ulp and without the underflow of
//   tiny results), so libquadmath computes them elsewhere. Its results
//   agree with glibc's to the 17 digits shown but for a few arguments in ten
//   thousand at most;
// - glibc's hyperbolic functions (3 ulp near the overflow of sinh and cosh,
//   and for small tanh) and power (3 ulp for y^-3) are not within 2 ulp:
//   libquadmath computes those on every system.
//
// VEXILO_MATH_QUAD or VEXILO_MATH_LIBM, defined to 1 on the compiler's
// command line, choose one of the two for every function (for
// tools/mathcheck, which measures each choice).
#pragma once

#include "calc/real.h"

#include <cfenv>
#include <cmath>

#if __has_include(<quadmath.h>)
#include <quadmath.h>
#else
// GCC's header is not on clang's path; the library is, and these are its
// functions that the calculator calls.
extern "C" {
__float128 acosq(__float128) noexcept;
__float128 asinq(__float128) noexcept;
__float128 atanq(__float128) noexcept;
__float128 coshq(__float128) noexcept;
__float128 cosq(__float128) noexcept;
__float128 expq(__float128) noexcept;
__float128 hypotq(__float128, __float128) noexcept;
__float128 log10q(__float128) noexcept;
__float128 logq(__float128) noexcept;
__float128 powq(__float128, __float128) noexcept;
__float128 sinhq(__float128) noexcept;
__float128 sinq(__float128) noexcept;
__float128 tanhq(__float128) noexcept;
__float128 tanq(__float128) noexcept;
}
#endif

namespace math_functions {

namespace libm {

inline Real Sqrt(Real v) {
    return std::sqrt(v);
}
inline Real Log(Real v) {
    return std::log(v);
}
inline Real Log10(Real v) {
    return std::log10(v);
}
inline Real Exp(Real v) {
    return std::exp(v);
}
inline Real Sin(Real v) {
    return std::sin(v);
}
inline Real Cos(Real v) {
    return std::cos(v);
}
inline Real Tan(Real v) {
    return std::tan(v);
}
inline Real Asin(Real v) {
    return std::asin(v);
}
inline Real Acos(Real v) {
    return std::acos(v);
}
inline Real Atan(Real v) {
    return std::atan(v);
}
inline Real Hypot(Real a, Real b) {
    return std::hypot(a, b);
}
inline Real Sinh(Real v) {
    return std::sinh(v);
}
inline Real Cosh(Real v) {
    return std::cosh(v);
}
inline Real Tanh(Real v) {
    return std::tanh(v);
}
inline Real Pow(Real base, Real exponent) {
    return std::pow(base, exponent);
}

} // namespace libm

namespace quad {

inline Real Sqrt(Real v) {
    return std::sqrt(v); // the unit's own square root is correctly rounded
}
inline Real Log(Real v) {
    return static_cast<Real>(logq(v));
}
inline Real Log10(Real v) {
    return static_cast<Real>(log10q(v));
}
inline Real Exp(Real v) {
    Real r = static_cast<Real>(expq(v));
    // Far below the quad range libquadmath returns its 0 without the
    // underflow flag; e^v is never 0.
    if (r == 0)
        std::feraiseexcept(FE_UNDERFLOW);
    return r;
}
inline Real Sin(Real v) {
    return static_cast<Real>(sinq(v));
}
inline Real Cos(Real v) {
    return static_cast<Real>(cosq(v));
}
inline Real Tan(Real v) {
    return static_cast<Real>(tanq(v));
}
inline Real Asin(Real v) {
    return static_cast<Real>(asinq(v));
}
inline Real Acos(Real v) {
    return static_cast<Real>(acosq(v));
}
inline Real Atan(Real v) {
    return static_cast<Real>(atanq(v));
}
inline Real Hypot(Real a, Real b) {
    return static_cast<Real>(hypotq(a, b));
}
inline Real Sinh(Real v) {
    return static_cast<Real>(sinhq(v));
}
inline Real Cosh(Real v) {
    return static_cast<Real>(coshq(v));
}
inline Real Tanh(Real v) {
    return static_cast<Real>(tanhq(v));
}
inline Real Pow(Real base, Real exponent) {
    return static_cast<Real>(powq(base, exponent));
}

} // namespace quad

#if defined(VEXILO_MATH_LIBM)
namespace unit_instructions = libm;
namespace within_an_ulp_in_glibc = libm;
namespace beyond_2ulp_in_glibc = libm;
#elif defined(VEXILO_MATH_QUAD)
namespace unit_instructions = quad;
namespace within_an_ulp_in_glibc = quad;
namespace beyond_2ulp_in_glibc = quad;
#elif defined(__GLIBC__)
namespace unit_instructions = libm;
namespace within_an_ulp_in_glibc = libm;
namespace beyond_2ulp_in_glibc = quad;
#elif defined(__MINGW32__)
namespace unit_instructions = libm;
namespace within_an_ulp_in_glibc = quad;
namespace beyond_2ulp_in_glibc = quad;
#else
namespace unit_instructions = quad;
namespace within_an_ulp_in_glibc = quad;
namespace beyond_2ulp_in_glibc = quad;
#endif

using unit_instructions::Atan;
using unit_instructions::Log;
using unit_instructions::Log10;
using unit_instructions::Sqrt;

using within_an_ulp_in_glibc::Acos;
using within_an_ulp_in_glibc::Asin;
using within_an_ulp_in_glibc::Cos;
using within_an_ulp_in_glibc::Exp;
using within_an_ulp_in_glibc::Hypot;
using within_an_ulp_in_glibc::Sin;
using within_an_ulp_in_glibc::Tan;

using beyond_2ulp_in_glibc::Cosh;
using beyond_2ulp_in_glibc::Pow;
using beyond_2ulp_in_glibc::Sinh;
using beyond_2ulp_in_glibc::Tanh;

} // namespace math_functions
