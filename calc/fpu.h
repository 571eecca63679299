// Floating-point exceptions of the calculator's own arithmetic.
//
// The unit runs with every exception masked; instead of a trap handler the
// calculator tests the exception flags. The command path clears them when a
// command starts (ClearFloatingPointExceptions), the arithmetic of the
// operation raises whatever it raises, and ShowResult turns the raised flags
// into the exception kind of ErrorState (CollectFloatingPointExceptions)
// before it reports. The math routines (calc/mathlib.h) and the conversions
// between text and numbers keep the flags that the library raises internally
// out of this: they put the flags back as they found them.
#pragma once

// Installs the floating-point trap handling. Returns false when it cannot.
bool InstallFloatingPointTraps();

// Forgets every raised flag.
void ClearFloatingPointExceptions();

// Records the raised invalid-operation, division-by-zero or overflow flag as
// the exception kind of ErrorState (invalid first, then division by zero,
// then overflow, when one operation raised several) and clears the flags.
// Underflow, denormal and inexact results are not reported.
void CollectFloatingPointExceptions();
