// The factorial, the generator and seeding of the Probability dialog.
#include "dialogs/probability.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks the arithmetic behind the Probability dialog without opening it. Small factorials are
// compared exactly and 170! by its ratio to a rounded constant. The generator keeps its state in
// the caller's variable, so a start value fixes the whole sequence.
TEST(ProbArith, FactorialIsTheDescendingProduct) {
    EXPECT_EQ(Factorial(0), 1.0L);
    EXPECT_EQ(Factorial(1), 1.0L);
    EXPECT_EQ(Factorial(5), 120.0L);
    // 20! = 2432902008176640000 needs 62 bits: exact in extended precision.
    EXPECT_EQ(Factorial(20), 2432902008176640000.0L);
    EXPECT_NEAR(static_cast<double>(Factorial(170) / 7.2574156153079990e306L), 1.0, 1e-15);
}

TEST(ProbArith, LargestFactorialIsTheLastFiniteOne) {
    Real last = Factorial(kLargestFactorial);
    EXPECT_TRUE(std::isfinite(last));
    EXPECT_FALSE(std::isfinite(last * static_cast<Real>(kLargestFactorial + 1)));
}

// One state serves all eight calls; the values hold only in this order.
TEST(ProbArith, GeneratorFromStateOne) {
    std::uint32_t state = 1;
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int value : expected)
        EXPECT_EQ(NextRandom(&state), value);
}

TEST(ProbArith, GeneratorValuesAreBits16To30) {
    std::uint32_t state = 0;
    for (int i = 0; i < 1000; ++i) {
        int v = NextRandom(&state);
        ASSERT_EQ(v, static_cast<int>((state >> 16) & 32767u));
    }
}

// The rows follow k times 32767, cut to 16 bits: 3 gives 98301 - 65536 = 32765, and -1 gives
// 32769.
TEST(ProbArith, SeedKeepsSixteenBits) {
    const struct {
        std::int32_t k;
        std::uint32_t state;
    } rows[] = {
        {0, 0},     {1, 32767},     {2, 65534},          {3, 32765},           {-1, 32769},
        {65536, 0}, {65537, 32767}, {2147483647, 32769}, {-2147483647 - 1, 0},
    };
    for (const auto& r : rows)
        EXPECT_EQ(SeedState(r.k), r.state) << "k = " << r.k;
}

} // namespace
