// The floating-point flags as the calculator reads, clears and keeps them:
// raised by the extended arithmetic (the x87 unit) or by double arithmetic
// (SSE), they read as <cfenv> reads them, and kept flags come back exactly.
#include "calc/fpu.h"

#include "calc/error_state.h"
#include "calc/real.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <functional>

namespace {

constexpr int kReported = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW | FE_INEXACT;

// Operands the compiler cannot fold.
volatile Real g_zeroL = 0, g_oneL = 1, g_maxL = LDBL_MAX, g_minL = LDBL_MIN;
volatile double g_zero = 0, g_one = 1, g_max = DBL_MAX, g_min = DBL_MIN;
volatile Real g_sinkL;
volatile double g_sink;

struct Operation {
    const char* name;
    int raises; // the flag this operation raises for certain
    std::function<void()> run;
};

const Operation kOperations[] = {
    {"extended 1/0", FE_DIVBYZERO, [] { g_sinkL = g_oneL / g_zeroL; }},
    {"extended 0/0", FE_INVALID, [] { g_sinkL = g_zeroL / g_zeroL; }},
    {"extended overflow", FE_OVERFLOW, [] { g_sinkL = g_maxL * 2; }},
    {"extended underflow", FE_UNDERFLOW, [] { g_sinkL = g_minL * g_minL; }},
    {"extended inexact", FE_INEXACT, [] { g_sinkL = g_oneL / 3; }},
    {"double 1/0", FE_DIVBYZERO, [] { g_sink = g_one / g_zero; }},
    {"double 0/0", FE_INVALID, [] { g_sink = g_zero / g_zero; }},
    {"double overflow", FE_OVERFLOW, [] { g_sink = g_max * 2; }},
    {"double underflow", FE_UNDERFLOW, [] { g_sink = g_min * g_min; }},
    {"double inexact", FE_INEXACT, [] { g_sink = g_one / 3; }},
};

TEST(FloatingPointFlags, RaisedByEitherUnitTheyReadAsCfenvReadsThem) {
    for (const Operation& op : kOperations) {
        ClearFloatingPointExceptions();
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0) << op.name;
        EXPECT_EQ(RaisedFloatingPointFlags() & kReported, 0) << op.name;
        op.run();
        EXPECT_NE(RaisedFloatingPointFlags() & op.raises, 0) << op.name;
        EXPECT_EQ(RaisedFloatingPointFlags() & kReported, std::fetestexcept(kReported)) << op.name;
        ClearFloatingPointExceptions();
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0) << op.name;
    }
}

// Flags raised before a kept stretch stay raised; those raised inside it
// are lowered again, whichever unit raised either.
TEST(FloatingPointFlags, KeptFlagsComeBackExactly) {
    for (const Operation& before : kOperations)
        for (const Operation& inside : kOperations) {
            ClearFloatingPointExceptions();
            before.run();
            const int raised = std::fetestexcept(kReported);
            {
                FloatingPointFlagsKept kept(true);
                EXPECT_EQ(std::fetestexcept(kReported), 0) << before.name;
                inside.run();
                EXPECT_NE(std::fetestexcept(inside.raises), 0) << inside.name;
            }
            EXPECT_EQ(std::fetestexcept(kReported), raised) << before.name << ", " << inside.name;
            {
                FloatingPointFlagsKept kept;
                inside.run();
            }
            EXPECT_EQ(std::fetestexcept(kReported), raised) << before.name << ", " << inside.name;
        }
    ClearFloatingPointExceptions();
}

// A flag put back is reported as it was raised, and clears as any other.
TEST(FloatingPointFlags, AFlagPutBackIsCollectedAndCleared) {
    for (const Operation& op : kOperations) {
        ErrorState = ErrorStateRecord{};
        ClearFloatingPointExceptions();
        op.run();
        const int raised = RaisedFloatingPointFlags();
        ClearFloatingPointExceptions();
        RestoreFloatingPointFlags(raised);
        EXPECT_EQ(RaisedFloatingPointFlags(), raised) << op.name;
        CollectFloatingPointExceptions();
        const int kind = op.raises == FE_INVALID     ? FPE_INVALID
                         : op.raises == FE_DIVBYZERO ? FPE_ZERODIVIDE
                         : op.raises == FE_OVERFLOW  ? FPE_OVERFLOW
                                                     : 0;
        EXPECT_EQ(ErrorState.FpeKind, kind) << op.name;
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0) << op.name;
        RestoreFloatingPointFlags(raised);
        std::feclearexcept(FE_ALL_EXCEPT);
        EXPECT_EQ(RaisedFloatingPointFlags() & kReported, 0) << op.name;
    }
    ErrorState = ErrorStateRecord{};
}

} // namespace
