#include "calc/fpu.h"

#include "calc/error_state.h"

#include <cfenv>

namespace {

#if defined(__x86_64__)

// The six exception flags sit in the same bits of the x87 status word and
// of MXCSR (invalid, denormal, division by zero, overflow, underflow,
// inexact), as <cfenv> names them.
constexpr unsigned kFlagBits = 0x3F;
static_assert(FE_INVALID == 0x01 && FE_DIVBYZERO == 0x04 && FE_OVERFLOW == 0x08 &&
              FE_UNDERFLOW == 0x10 && FE_INEXACT == 0x20);

// The flags of both units as read.
struct Units {
    unsigned x87;   // the x87 status word's flags
    unsigned mxcsr; // the whole of MXCSR
};

// The "memory" clobbers keep the arithmetic whose results are stored on
// its side of the look, as a call of a function would.
Units Read() {
    unsigned short status;
    unsigned mxcsr;
    __asm__ volatile("fnstsw %0" : "=am"(status) : : "memory");
    __asm__ volatile("stmxcsr %0" : "=m"(mxcsr) : : "memory");
    return {status & kFlagBits, mxcsr};
}

unsigned FlagsOf(const Units& u) {
    return u.x87 | (u.mxcsr & kFlagBits);
}

// The x87 flags cannot be raised one by one (only through its whole
// environment), but lowering them all is cheap. Those to keep are raised
// in MXCSR instead: the flags are read from both units together, so what
// they say is the same. Every exception is masked, so no flag traps.
void Write(const Units& now, unsigned flags) {
    if (now.x87 != 0)
        __asm__ volatile("fnclex" : : : "memory");
    unsigned wanted = (now.mxcsr & ~kFlagBits) | (flags & kFlagBits);
    if (wanted != now.mxcsr)
        __asm__ volatile("ldmxcsr %0" : : "m"(wanted) : "memory");
}

#else

constexpr unsigned kFlagBits = FE_ALL_EXCEPT;

struct Units {
    unsigned flags;
};

Units Read() {
    return {static_cast<unsigned>(std::fetestexcept(FE_ALL_EXCEPT))};
}

unsigned FlagsOf(const Units& u) {
    return u.flags;
}

void Write(const Units&, unsigned flags) {
    std::feclearexcept(FE_ALL_EXCEPT);
    std::feraiseexcept(static_cast<int>(flags & kFlagBits));
}

#endif

} // namespace

bool InstallFloatingPointTraps() {
    // The default environment: 64-bit significands, rounding to nearest,
    // every exception masked (the flags are tested instead).
    if (std::fesetenv(FE_DFL_ENV) != 0)
        return false;
    std::feclearexcept(FE_ALL_EXCEPT);
    return true;
}

void ClearFloatingPointExceptions() {
    Units now = Read();
    if (FlagsOf(now) != 0)
        Write(now, 0);
}

void CollectFloatingPointExceptions() {
    Units now = Read();
    unsigned raised = FlagsOf(now);
    if (raised == 0)
        return;
    // An invalid operation is usually the last of several: it is what turns
    // the infinities of a division by zero or an overflow into not-a-number.
    if (raised & FE_INVALID)
        ErrorState.FpeKind = FPE_INVALID;
    else if (raised & FE_DIVBYZERO)
        ErrorState.FpeKind = FPE_ZERODIVIDE;
    else if (raised & FE_OVERFLOW)
        ErrorState.FpeKind = FPE_OVERFLOW;
    Write(now, 0);
}

int RaisedFloatingPointFlags() {
    return static_cast<int>(FlagsOf(Read()));
}

void RestoreFloatingPointFlags(int flags) {
    unsigned wanted = static_cast<unsigned>(flags) & kFlagBits;
    Units now = Read();
    if (FlagsOf(now) != wanted)
        Write(now, wanted);
}

FloatingPointFlagsKept::FloatingPointFlagsKept(bool clear) {
    Units now = Read();
    saved_ = static_cast<int>(FlagsOf(now));
    if (clear && saved_ != 0)
        Write(now, 0);
}
