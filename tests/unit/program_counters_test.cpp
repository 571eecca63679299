// The loop counters of isg and dse, and the flags indicator's text.
#include "program/program.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Repeated steps from a start value: the value after each step, and whether
// it skipped.
struct Steps {
    std::vector<Real> values;
    std::vector<bool> skips;
};

Steps StepFrom(Real start, bool increment, int steps) {
    Steps s;
    Real r = start;
    for (int i = 0; i < steps; ++i) {
        s.skips.push_back(CounterStep(&r, increment));
        s.values.push_back(r);
    }
    return s;
}

void ExpectNear(Real have, Real want) {
    EXPECT_NEAR(static_cast<double>(have), static_cast<double>(want), 1e-12);
}

TEST(CounterStep, IsgCountsUpToTheFinalValue) {
    Steps s = StepFrom(0.005L, true, 6);
    const Real want[] = {1.00501L, 2.00501L, 3.00501L, 4.00501L, 5.00501L, 6.00501L};
    for (int i = 0; i < 6; ++i) {
        ExpectNear(s.values[i], want[i]);
        EXPECT_EQ(s.skips[i], i == 5) << "pass " << i + 1;
    }
}

TEST(CounterStep, DseCountsDownToTheFinalValue) {
    Steps s = StepFrom(3, false, 3);
    ExpectNear(s.values[0], 2.00001L);
    ExpectNear(s.values[1], 1.00001L);
    ExpectNear(s.values[2], 0.00001L);
    EXPECT_FALSE(s.skips[0]);
    EXPECT_FALSE(s.skips[1]);
    EXPECT_TRUE(s.skips[2]);
}

// 1.005 in double precision lies just below 1.005: the final value reads 4,
// the increment 99.
TEST(CounterStep, DoublePrecisionFields) {
    Real r = 1.005L;
    EXPECT_TRUE(CounterStep(&r, true));
    ExpectNear(r, 100.00499L);
}

TEST(CounterStep, IncrementZeroIsWrittenBackAsOne) {
    Real r = 3.5L;
    EXPECT_FALSE(CounterStep(&r, true));
    ExpectNear(r, 4.50001L);
}

TEST(CounterStep, NegativeCounters) {
    Real r = -2;
    EXPECT_TRUE(CounterStep(&r, false)); // -3 <= 0
    ExpectNear(r, -2.99999L);            // 0.00001 + 0 + (-3)
    r = -2;
    EXPECT_FALSE(CounterStep(&r, true)); // -1 > 0 is false
    ExpectNear(r, -0.99999L);
}

// What is no counter (not a number, infinite, beyond the double range) is
// left alone, and the next line runs.
TEST(CounterStep, NotACounter) {
    const Real cases[] = {std::numeric_limits<Real>::quiet_NaN(),
                          std::numeric_limits<Real>::infinity(),
                          -std::numeric_limits<Real>::infinity(), 1e4000L, -1e4000L};
    for (Real v : cases) {
        Real r = v;
        EXPECT_FALSE(CounterStep(&r, true));
        EXPECT_FALSE(CounterStep(&r, false));
        if (std::isnan(v))
            EXPECT_TRUE(std::isnan(r));
        else
            EXPECT_EQ(r, v);
    }
}

// Rounding the register to double precision overflows from half a unit
// above the largest double on; what rounds down to it, and what is not a
// finite number, does not.
TEST(CounterOverflows, FromHalfAUnitAboveTheLargestDouble) {
    const Real largest = static_cast<Real>(DBL_MAX);
    const Real half = std::ldexp(1.0L, 970); // half a unit in the last place of DBL_MAX
    const struct {
        const char* name;
        Real value;
        bool overflows;
    } cases[] = {
        {"1E4000", 1e4000L, true},
        {"-1E4000", -1e4000L, true},
        {"the largest extended value", LDBL_MAX, true},
        {"half a unit above the largest double", largest + half, true},
        {"just below that", std::nextafter(largest + half, 0.0L), false},
        {"the largest double", largest, false},
        {"minus the largest double", -largest, false},
        {"zero", 0, false},
        {"a counter", 1.00501L, false},
        {"below the double range", 1e-4000L, false},
        {"infinity", std::numeric_limits<Real>::infinity(), false},
        {"not a number", std::numeric_limits<Real>::quiet_NaN(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CounterOverflows(c.value), c.overflows) << c.name;
}

// A value just above the largest double rounds down to it: it is a counter.
TEST(CounterStep, AValueThatRoundsToTheLargestDoubleCounts) {
    Real r = std::nextafter(static_cast<Real>(DBL_MAX), std::numeric_limits<Real>::infinity());
    EXPECT_FALSE(CounterStep(&r, false));     // DBL_MAX - 1 is still above 0
    EXPECT_EQ(r, static_cast<Real>(DBL_MAX)); // the step is lost beside it
}

TEST(FlagsIndicator, EachDigitInItsColumn) {
    const struct {
        Word flags[6];
        const char* text;
    } cases[] = {
        {{0, 0, 0, 0, 0, 0}, "    "},  {{0, 1, 1, 0, 0, 0}, " 12 "}, {{1, 0, 0, 1, 0, 0}, "0  3"},
        {{0, 7, 0, 0, 0, 0}, " 1  "},  {{1, 1, 1, 1, 1, 1}, "0123"}, {{0, 0, 0, 0, 1, 1}, "    "},
        {{-1, 0, 0, 0, 0, 0}, "0   "},
    };
    for (const auto& c : cases) {
        char text[5];
        FlagsIndicatorText(c.flags, text);
        EXPECT_STREQ(text, c.text);
    }
}

} // namespace
