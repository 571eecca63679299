// The fourteen statistics as text, from sums given directly.
#include "dialogs/statistics.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Gives the text of statistic k. The failure comes back by value from StatisticText and is handed
// on only to a caller that asks for it.
std::string Text(const Real* stat, int k, ErrorStateRecord* failure = nullptr) {
    char text[50];
    ErrorStateRecord f = StatisticText(stat, k, text, sizeof text);
    if (failure)
        *failure = f;
    return text;
}

// Sums of the pairs, in the order n, Σx, Σy, Σx², Σy², Σxy.
struct Sums {
    // The zeros matter, since each pair is added on top. The pairs (1, 2), (2, 4), (3, 6) give 3,
    // 6, 12, 14, 56, 28.
    Real s[kStatSums] = {};
    explicit Sums(std::initializer_list<std::pair<Real, Real>> pairs) {
        for (auto [x, y] : pairs) {
            s[0] += 1, s[1] += x, s[2] += y;
            s[3] += x * x, s[4] += y * y, s[5] += x * y;
        }
    }
};

// The texts stand in the order of k, the six sums first and the eight derived statistics after
// them.
struct Case {
    const char* name;
    Sums sums;
    const char* texts[kStatistics];
};

TEST(StatFormula, SampleSets) {
    // Sums are written with six significant digits and no sign position, so 1234567 becomes
    // 1.23457E+006. The derived values have a blank or minus in front and up to 17 digits. With
    // one sample the deviations divide zero by n - 1 = 0, hence INVALID NUMBER. The correlation is
    // Σxy over the root of Σx² times Σy², without subtracting the means: for equal x it is 8 / √80
    // = 0.894.
    const Case cases[] = {
        {"line through the origin",
         Sums{{1, 2}, {2, 4}, {3, 6}},
         {"3", "6", "12", "14", "56", "28", " 2", " 4", " 2.3333333333333333", " 1", " 2", " 2",
          " 0", " 1"}},
        {"one sample",
         Sums{{3, 4}},
         {"1", "3", "4", "9", "16", "12", " 3", " 4", " 3", "INVALID NUMBER", "INVALID NUMBER",
          "INVALID NUMBER", "INVALID NUMBER", " 1"}},
        {"all x equal",
         Sums{{2, 1}, {2, 3}},
         {"2", "4", "4", "8", "10", "8", " 2", " 2", " 2", " 0", " 1.414213562373095",
          "INVALID NUMBER", "INVALID NUMBER", " 0.89442719099991588"}},
        {"no y",
         Sums{{1, 0}, {-1, 0}},
         {"2", "0", "0", "2", "0", "0", " 0", " 0", " 0", " 1.414213562373095", " 0", " 0", " 0",
          "INVALID NUMBER"}},
        {"large sums",
         Sums{{1234567, 0.5L}},
         {"1", "1.23457E+006", "0.5", "1.52416E+012", "0.25", "617284", " 1234567", " 0.5",
          " 1234567", "INVALID NUMBER", "INVALID NUMBER", "INVALID NUMBER", "INVALID NUMBER",
          " 1"}},
    };
    for (const Case& c : cases)
        for (int k = 0; k < kStatistics; ++k)
            EXPECT_EQ(Text(c.sums.s, k), c.texts[k]) << c.name << ", statistic " << k;
}

// The kind of failure follows from the numbers: 0/0 is invalid, 5/0 is a division by zero, and a
// variance of (1 - 4/2) / 1 = -1 has no real root, which is a math error rather than a
// floating-point one. A weighted mean with Σy = 0 is no failure but 0.
TEST(StatFormula, FailuresAreReturnedNotRecorded) {
    struct Row {
        const char* name;
        Real s[kStatSums];
        int k;
        const char* text;
        int fpe, math;
    };
    const Row rows[] = {
        {"mean of no samples", {0, 0, 0, 0, 0, 0}, 6, "INVALID NUMBER", FPE_INVALID, 0},
        {"mean after sum- of a sample",
         {0, 5, 0, 25, 0, 0},
         6,
         "DIVISION BY ZERO",
         FPE_ZERODIVIDE,
         0},
        {"negative variance", {2, 2, 0, 1, 0, 0}, 9, "INPUT DOMAIN ERROR", 0, EDOM},
        {"correlation over a zero product",
         {2, 0, 0, 0, 4, 1},
         13,
         "DIVISION BY ZERO",
         FPE_ZERODIVIDE,
         0},
        {"weighted mean without y", {2, 3, 0, 5, 0, 0}, 8, " 0", 0, 0},
    };
    // Cleared first, so that the checks after the loop show that no row wrote to the global
    // record.
    ErrorState = {};
    for (const Row& r : rows) {
        ErrorStateRecord f{};
        EXPECT_EQ(Text(r.s, r.k, &f), r.text) << r.name;
        EXPECT_EQ(f.FpeKind, r.fpe) << r.name;
        EXPECT_EQ(f.MathError, r.math) << r.name;
    }
    EXPECT_EQ(ErrorState.FpeKind, 0);
    EXPECT_EQ(ErrorState.MathError, 0);
}

} // namespace
