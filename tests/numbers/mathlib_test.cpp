// The math routines' error classification, their values after a failure,
// and that the library's own floating-point flags do not leak out.
#include "calc/error_state.h"
#include "calc/fpu.h"
#include "calc/mathlib.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <limits>

namespace {

// Drives the math routines through two tables, one of arguments that must fail and one of
// arguments that must not, and compares both the returned value and the error code left in the
// global ErrorState. MathPow takes two arguments, so small wrappers fix its base and let it share
// the tables' one-argument signature. ErrorState is reset before a call whose outcome is checked,
// because it is shared by the routines and the tests. The last two tests deal with the
// floating-point status flags of the C library: what the routines leave in them, and how
// CollectFloatingPointExceptions turns them into one kind.
constexpr Real kInf = std::numeric_limits<Real>::infinity();
constexpr Real kNan = std::numeric_limits<Real>::quiet_NaN();

struct MathCase {
    const char* name;
    Real (*f)(Real);
    Real arg;
    int error;
    Real value; // after a failure: the platform's value; else checked against expect
};

Real Pow10(Real v) {
    return MathPow(10, v);
}
// The negative base separates three outcomes by exponent: 1/3 has no real result here and gives
// EDOM, 3 gives -512, and the odd 5501 overflows with a minus sign, hence -LDBL_MAX.
Real PowMinus8(Real v) {
    return MathPow(-8, v);
}
// A zero base with exponent -1 is a domain error, with 0 gives 1 and with 2 gives 0.
Real PowZero(Real v) {
    return MathPow(0, v);
}
Real PowHalf(Real v) {
    return MathPow(0.5L, v);
}

// An overflow is expected as the largest finite value with the sign of the true result, not as
// infinity; an underflow gives 0. For sine the limit is 2^63: that argument fails with ERANGE,
// while 2^62 stands among the good cases.
const MathCase kFailures[] = {
    {"sqrt of -4", MathSqrt, -4, EDOM, 0},
    {"ln of -1", MathLn, -1, EDOM, -LDBL_MAX},
    {"ln of 0", MathLn, 0, ERANGE, -LDBL_MAX},
    {"ln of -0", MathLn, -0.0L, ERANGE, -LDBL_MAX},
    {"log of 0", MathLog10, 0, ERANGE, -LDBL_MAX},
    {"log of -5", MathLog10, -5, EDOM, -LDBL_MAX},
    {"exp of 20000", MathExp, 20000, ERANGE, LDBL_MAX},
    {"exp of -20000", MathExp, -20000, ERANGE, 0},
    {"10^5000", Pow10, 5000, ERANGE, LDBL_MAX},
    {"10^-5000", Pow10, -5000, ERANGE, 0},
    {"(-8)^(1/3)", PowMinus8, 1.0L / 3, EDOM, 0},
    {"(-8)^5501 overflows negative", PowMinus8, 5501, ERANGE, -LDBL_MAX},
    {"0^-1", PowZero, -1, EDOM, 0},
    {"0.5^20000", PowHalf, 20000, ERANGE, 0},
    {"asin of 2", MathAsin, 2, EDOM, 0},
    {"acos of -1.5", MathAcos, -1.5L, EDOM, 0},
    {"sinh of 12000", MathSinh, 12000, ERANGE, LDBL_MAX},
    {"sinh of -12000", MathSinh, -12000, ERANGE, -LDBL_MAX},
    {"cosh of -12000", MathCosh, -12000, ERANGE, LDBL_MAX},
    {"sin at 2^63", MathSin, 0x1p63L, ERANGE, 0},
    {"cos at -1E30", MathCos, -1E30L, ERANGE, 0},
    {"tan of infinity", MathTan, kInf, ERANGE, 0},
};

TEST(MathRoutines, Failures) {
    for (const MathCase& c : kFailures) {
        // Without the reset an error of the row before could pass for this one's.
        ErrorState = ErrorStateRecord{};
        Real r = c.f(c.arg);
        EXPECT_EQ(ErrorState.MathError, c.error) << c.name;
        EXPECT_EQ(r, c.value) << c.name;
        // A math error must not be reported a second time as a floating-point exception.
        EXPECT_EQ(ErrorState.FpeKind, 0) << c.name;
    }
    ErrorState = ErrorStateRecord{};
}

struct GoodCase {
    const char* name;
    Real (*f)(Real);
    Real arg;
    Real expect;
};

// 1E4000 is beyond the range of double, so those rows need Real's wider exponent all the way
// through.
const GoodCase kGood[] = {
    {"sqrt of 2", MathSqrt, 2, 1.41421356237309504880L},
    {"sqrt of -0", MathSqrt, -0.0L, -0.0L},
    {"ln of e", MathLn, 2.71828182845904523536L, 1},
    {"log of 1000", MathLog10, 1000, 3},
    {"10^2", Pow10, 2, 100},
    {"(-8)^3", PowMinus8, 3, -512},
    {"0^0", PowZero, 0, 1},
    {"0^2", PowZero, 2, 0},
    {"sin below 2^63", MathSin, 0x1p62L, std::sin(0x1p62L)},
    {"asin of 1", MathAsin, 1, 1.57079632679489661923L},
    {"acos of -1", MathAcos, -1, 3.14159265358979323846L},
    {"atan of 1E4000", MathAtan, 1E4000L, 1.57079632679489661923L},
    {"tanh of 1E4000", MathTanh, 1E4000L, 1},
    {"exp of -infinity", MathExp, -kInf, 0},
    {"ln of infinity", MathLn, kInf, kInf},
};

TEST(MathRoutines, NoErrorInTheDomain) {
    for (const GoodCase& c : kGood) {
        ErrorState = ErrorStateRecord{};
        Real r = c.f(c.arg);
        EXPECT_EQ(ErrorState.MathError, 0) << c.name;
        // An infinite expectation cannot use the tolerance, since infinity minus infinity is not a
        // number and the comparison would fail. Other values may differ by a relative 1E-18, which
        // is 5.12E-16 for -512. The equality does not tell -0 from 0.
        if (std::isinf(c.expect) || c.expect == 0)
            EXPECT_EQ(r, c.expect) << c.name;
        else
            EXPECT_LE(std::fabs(r - c.expect), 1E-18L * std::fabs(c.expect)) << c.name;
    }
}

TEST(MathRoutines, NotANumberPassesWithoutError) {
    Real (*const all[])(Real) = {MathSqrt, MathLn,   MathLog10, MathExp,  MathSin,
                                 MathCos,  MathTan,  MathAsin,  MathAcos, MathAtan,
                                 MathSinh, MathCosh, MathTanh,  Pow10};
    for (auto f : all) {
        ErrorState = ErrorStateRecord{};
        EXPECT_TRUE(std::isnan(f(kNan)));
        EXPECT_EQ(ErrorState.MathError, 0);
    }
}

// log(0) raises division by zero inside the library, exp overflow raises
// overflow: neither is the calculator's exception. Flags raised before the
// routine are kept.
TEST(MathRoutines, LibraryFlagsDoNotLeak) {
    ErrorState = ErrorStateRecord{};
    ClearFloatingPointExceptions();
    MathLn(0);
    MathExp(30000);
    MathPow(0.5L, 30000);
    MathSqrt(-1);
    MathAsin(3);
    EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW), 0);
    // The flag is raised by hand before a call that would raise the same one inside the library,
    // so a routine that simply cleared all flags on its way out would fail here.
    std::feraiseexcept(FE_DIVBYZERO);
    MathLn(0);
    EXPECT_NE(std::fetestexcept(FE_DIVBYZERO), 0);
    ClearFloatingPointExceptions();
    ErrorState = ErrorStateRecord{};
}

// When several flags are up, one kind wins: invalid before division by zero, and division by zero
// before overflow. Underflow and inexact alone give no kind.
TEST(FloatingPointExceptions, CollectedByKind) {
    struct Row {
        int raised;
        int kind;
    } rows[] = {
        {FE_INVALID, FPE_INVALID},
        {FE_DIVBYZERO, FPE_ZERODIVIDE},
        {FE_OVERFLOW, FPE_OVERFLOW},
        {FE_OVERFLOW | FE_INVALID, FPE_INVALID},
        {FE_DIVBYZERO | FE_OVERFLOW, FPE_ZERODIVIDE},
        {FE_UNDERFLOW, 0},
        {FE_INEXACT, 0},
    };
    for (const Row& r : rows) {
        ErrorState = ErrorStateRecord{};
        // feraiseexcept only adds flags, so those of an earlier row must go first.
        ClearFloatingPointExceptions();
        std::feraiseexcept(r.raised);
        CollectFloatingPointExceptions();
        EXPECT_EQ(ErrorState.FpeKind, r.kind) << r.raised;
        // Collecting also clears the flags, even those that gave no kind; otherwise they would be
        // counted again at the next collection.
        EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
    }
    ErrorState = ErrorStateRecord{};
}

} // namespace
