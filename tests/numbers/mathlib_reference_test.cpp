// Each math routine against correctly rounded results: within 2 units in
// the last place (ulp) of every one, the hard cases included (arguments next
// to multiples of pi/2, at the ends of the ranges, next to overflow and
// underflow, where a library had its largest errors), and a range error
// wherever the correctly rounded result lies beyond the extended range or
// underflows. The table was made with mpmath by tools/mathcheck/mathcheck.py
// --table, which measures the same on a hundred thousand arguments a function.
#include "calc/error_state.h"
#include "calc/mathlib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <map>
#include <sstream>
#include <string>

namespace {

struct Reference {
    const char* function;
    Real a, b;       // b only for the power and the hypotenuse
    Real expect;     // correctly rounded, or the routine's value after a range error
    bool rangeError; // the correctly rounded result overflows or underflows
};

const Reference kReferences[] = {
#include "tests/numbers/mathlib_reference.inc"
};

Real Evaluate(const std::string& f, Real a, Real b) {
    static const std::map<std::string, Real (*)(Real)> unary = {
        {"sqrt", MathSqrt}, {"ln", MathLn},     {"log", MathLog10}, {"exp", MathExp},
        {"sin", MathSin},   {"cos", MathCos},   {"tan", MathTan},   {"asin", MathAsin},
        {"acos", MathAcos}, {"atan", MathAtan}, {"sinh", MathSinh}, {"cosh", MathCosh},
        {"tanh", MathTanh},
    };
    if (f == "pow")
        return MathPow(a, b);
    if (f == "hypot")
        return MathHypot(a, b);
    return unary.at(f)(a);
}

// How many extended reals apart r and expect are, counted in the ulp of the
// smaller of the two binades (exactly, since the difference of two close
// extended reals is one).
Real UlpsApart(Real r, Real expect) {
    if (r == expect)
        return 0;
    if (!std::isfinite(r) || std::signbit(r) != std::signbit(expect))
        return INFINITY;
    int binade = std::min(std::ilogb(r), std::ilogb(expect));
    Real ulp = std::ldexp(1.0L, std::max(binade, LDBL_MIN_EXP - 1) - (LDBL_MANT_DIG - 1));
    return std::fabs(r - expect) / ulp;
}

std::string Text(Real v) {
    std::ostringstream s;
    s << std::hexfloat << v;
    return s.str();
}

TEST(MathReference, EveryRoutineWithinTwoUlpOfTheCorrectlyRoundedResult) {
    std::map<std::string, Real> worst;
    for (const Reference& c : kReferences) {
        ErrorState = ErrorStateRecord{};
        Real r = Evaluate(c.function, c.a, c.b);
        std::string where = std::string(c.function) + " of " + Text(c.a) + ", " + Text(c.b);
        if (c.rangeError) {
            EXPECT_EQ(ErrorState.MathError, ERANGE) << where;
            EXPECT_EQ(r, c.expect) << where;
            continue;
        }
        EXPECT_EQ(ErrorState.MathError, 0) << where;
        Real apart = UlpsApart(r, c.expect);
        EXPECT_LE(apart, 2) << where << ": " << Text(r) << " for " << Text(c.expect);
        worst[c.function] = std::max(worst[c.function], apart);
    }
    ErrorState = ErrorStateRecord{};
    for (const auto& [f, ulps] : worst)
        RecordProperty("ulp_" + f, std::to_string(static_cast<double>(ulps)));
}

} // namespace
