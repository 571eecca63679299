#include "calc/fpu.h"

#include "calc/error_state.h"

#include <cfenv>

bool InstallFloatingPointTraps() {
    // The default environment: 64-bit significands, rounding to nearest,
    // every exception masked (the flags are tested instead).
    if (std::fesetenv(FE_DFL_ENV) != 0)
        return false;
    std::feclearexcept(FE_ALL_EXCEPT);
    return true;
}

KeptFloatingPointFlags::KeptFloatingPointFlags() : saved_(std::fetestexcept(FE_ALL_EXCEPT)) {
    std::feclearexcept(FE_ALL_EXCEPT);
}

KeptFloatingPointFlags::~KeptFloatingPointFlags() {
    std::feclearexcept(FE_ALL_EXCEPT);
    std::feraiseexcept(saved_);
}

bool KeptFloatingPointFlags::Raised(int flags) const {
    return std::fetestexcept(flags) != 0;
}

void ClearFloatingPointExceptions() {
    std::feclearexcept(FE_ALL_EXCEPT);
}

void CollectFloatingPointExceptions() {
    int raised = std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    // An invalid operation is usually the last of several: it is what turns
    // the infinities of a division by zero or an overflow into not-a-number.
    if (raised & FE_INVALID)
        ErrorState.FpeKind = FPE_INVALID;
    else if (raised & FE_DIVBYZERO)
        ErrorState.FpeKind = FPE_ZERODIVIDE;
    else if (raised & FE_OVERFLOW)
        ErrorState.FpeKind = FPE_OVERFLOW;
    std::feclearexcept(FE_ALL_EXCEPT);
}
