// The time conversions: hours against H.MMSSss, every part truncated.
#include "calc/format_text.h"
#include "dialogs/convert.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The value as the display shows it in "all" mode.
std::string All(Real v) {
    char text[64];
    FormatReal(text, sizeof text, "% .17LG", v);
    return text;
}

struct Row {
    Real in;
    const char* out;
};

TEST(ConvertTime, HoursToHms) {
    const Row rows[] = {
        {1.5L, " 1.3"},
        {0, " 0"},
        {2.25L, " 2.15"},
        {-1.5L, "-1.3"},                        // the fractions keep the sign
        {0.0002777777777777777778L, " 0.0001"}, // one second
    };
    for (const Row& r : rows)
        EXPECT_EQ(All(HoursToHms(r.in)), r.out) << All(r.in);
}

TEST(ConvertTime, TwiceConvertsTheStoredValue) {
    // The stored 1.3 lies below 1.3: 17 minutes and 59.99 seconds.
    EXPECT_EQ(All(HoursToHms(HoursToHms(1.5L))), " 1.175999");
}

TEST(ConvertTime, HmsToHours) {
    const Row rows[] = {
        {1.5L, " 1.8333333333333333"}, // 1 h 50 min
        {0, " 0"},
        // The stored 1.3 lies below 1.3: 29 minutes and 99.99 seconds.
        {1.3L, " 1.5111083333333333"},
        // The stored 1.305 lies below 1.305: M = 30, S = 4999.
        {1.305L, " 1.5138861111111111"},
        {-2.3L, "-2.5111083333333333"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(All(HmsToHours(r.in)), r.out) << All(r.in);
}

} // namespace
