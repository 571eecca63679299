// The pending error of an operation, which the display reports when the
// operation ends (ShowResult, calc/format.h) and then clears: the number
// routines record theirs here (a math routine's domain or range error, the
// kind of a floating-point exception), the registers an indirect address
// they refused.
#pragma once

struct ErrorStateRecord {
    int MathError = 0;         // 0, EDOM or ERANGE
    int FpeKind = 0;           // 0, or the kind of the last floating-point exception
    bool InvalidIndex = false; // indirect register addressing was refused
};
extern ErrorStateRecord ErrorState;

inline bool ErrorPending() {
    return ErrorState.MathError != 0 || ErrorState.FpeKind != 0 || ErrorState.InvalidIndex;
}

// Floating-point exception kinds, as the trap handler records them.
enum FpeKind : int {
    FPE_NONE = 0,
    FPE_INVALID = 0x81,
    FPE_DENORMAL = 0x82,
    FPE_ZERODIVIDE = 0x83,
    FPE_OVERFLOW = 0x84,
    FPE_UNDERFLOW = 0x85,
    FPE_INEXACT = 0x86,
    FPE_STACKOVERFLOW = 0x8A,
    FPE_STACKUNDERFLOW = 0x8B,
    FPE_SQRTNEG = 0x88,
};
