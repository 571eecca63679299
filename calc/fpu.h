// Floating-point exceptions of the calculator's own arithmetic.
//
// The unit runs with every exception masked; instead of a trap handler the
// calculator tests the exception flags. The command path clears them when a
// command starts (ClearFloatingPointExceptions), the arithmetic of the
// operation raises whatever it raises, and ShowResult turns the raised flags
// into the exception kind of ErrorState (CollectFloatingPointExceptions)
// before it reports. The math routines (calc/mathlib.h) and the conversions
// between text and numbers keep the flags that the library raises internally
// out of this: they put the flags back as they found them
// (FloatingPointFlagsKept).
//
// The flags are read from the units' status registers and written only
// where a flag is up: a program runs several of these per line, and the
// calls of <cfenv> that clear or put back flags load the whole environment
// of the x87 unit each time, many times the cost of a look.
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

// The raised exception flags, as the FE_ flags of <cfenv> (both units'
// together, the denormal-operand flag among them where the unit has one).
int RaisedFloatingPointFlags();

// Puts the raised flags back as `flags` (from RaisedFloatingPointFlags)
// says: flags raised since are lowered, those lowered since are raised
// again.
void RestoreFloatingPointFlags(int flags);

// Keeps the flags as they were when it was made: what is raised meanwhile
// is lowered again when it goes. With clear true it lowers every flag first,
// so that what is raised meanwhile can be told apart (Raised). The flags are
// put back through the units' own registers, never through mingw's
// fesetexceptflag, which writes them into the SSE unit's exception masks and
// so unmasks every exception whose flag was clear.
class FloatingPointFlagsKept {
  public:
    explicit FloatingPointFlagsKept(bool clear = false);
    ~FloatingPointFlagsKept() { RestoreFloatingPointFlags(saved_); }
    FloatingPointFlagsKept(const FloatingPointFlagsKept&) = delete;
    FloatingPointFlagsKept& operator=(const FloatingPointFlagsKept&) = delete;

    // Whether one of `flags` (FE_UNDERFLOW ...) is raised now: with clear
    // true, whether it was raised since the keeper was made.
    static bool Raised(int flags) { return (RaisedFloatingPointFlags() & flags) != 0; }

  private:
    int saved_;
};
