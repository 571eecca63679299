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

// Keeps the flags that a piece of code raises (a library's conversion or
// function) out of the calculator's: made, it saves the raised flags and
// clears them; gone, it puts the saved flags back in place of those raised
// meanwhile. It puts them back by raising them again, which only sets them
// while every exception is masked: mingw's fesetexceptflag writes the flags
// into the SSE unit's exception masks, unmasking every exception whose flag
// was clear, so that the next inexact SSE result traps.
class KeptFloatingPointFlags {
  public:
    KeptFloatingPointFlags();
    ~KeptFloatingPointFlags();
    KeptFloatingPointFlags(const KeptFloatingPointFlags&) = delete;
    KeptFloatingPointFlags& operator=(const KeptFloatingPointFlags&) = delete;

    // Whether one of `flags` (FE_UNDERFLOW ...) was raised since it was made.
    bool Raised(int flags) const;

  private:
    int saved_;
};
