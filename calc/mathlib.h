// The extended-precision math routines of the calculator, with the error
// classification that the display reports (ErrorState.MathError):
//
// - an argument outside the function's domain, or at one of its singular
//   points, is a domain error (EDOM): the square root of a negative number,
//   the arc sine or cosine beyond [-1, 1], the logarithm of a negative number,
//   a power of a negative base with an exponent that is not an integer, a
//   negative power of 0;
// - the logarithms of 0 are range errors (ERANGE), and so are results that
//   overflow or underflow the extended range, and trigonometric arguments so
//   large that the result has lost its significance: |argument| >= 2^63
//   radians (about 9.22E+018; the limit of the floating-point unit's own
//   sine, cosine and tangent, where the spacing of extended reals reaches 1,
//   so that not even the sign of the result means anything), infinity
//   included.
//
// Failed routines return what the platform's routines returned: 0 for the
// domain errors of the square root, the power and the arc sine and cosine,
// for a lost significance and for an underflow; minus the largest finite
// extended real for both errors of the logarithms; the largest finite value
// with the result's sign for an overflow. Not-a-number in gives
// not-a-number out without an error.
//
// Each routine records only its own error: the floating-point flags that the
// library raises internally are put back as they were. Which library
// computes each function, within 2 units in the last place of the correctly
// rounded result on every system, is said in calc/mathlib_functions.h.
#pragma once

#include "calc/real.h"

// Arguments of the sine, cosine and tangent from this magnitude (radians) on
// are range errors.
constexpr Real kTrigArgumentLimit = 0x1p63L;

Real MathSqrt(Real v);
Real MathLn(Real v);
Real MathLog10(Real v);
Real MathExp(Real v);
Real MathPow(Real base, Real exponent);
Real MathSin(Real radians);
Real MathCos(Real radians);
Real MathTan(Real radians);
Real MathAsin(Real v);
Real MathAcos(Real v);
Real MathAtan(Real v);
Real MathSinh(Real v);
Real MathCosh(Real v);
Real MathTanh(Real v);

// The length of the vector (a, b), √(a² + b²) without overflowing on the
// way: a result beyond the extended range is a range error that gives the
// largest finite value; a result below it, however small, is none.
Real MathHypot(Real a, Real b);
