// Reading decimal and integer text, and the C formats with three-digit
// exponents in any locale.
#include "calc/format_text.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

// Checks numbers in both directions: texts read by ReadDecimal and ReadInteger, and values written
// by FormatReal and FormatRealPrecision. The readers are given a size, so a text needs no
// terminator, and ReadDecimal also reports how many characters it used, counting a leading blank
// or sign. The last test changes the locale of the whole process and must put it back.
struct ReadCase {
    const char* text;
    Real value;
    std::size_t used;
};

// An exponent counts only if it has a digit: " 1E+_" uses 2 characters and gives 1, while "
// 1E+50_" uses 6. A text without a number uses none, not even its blank or sign.
const ReadCase kReads[] = {
    {" 12.5_", 12.5L, 5},
    {"-12_", -12, 3},
    {" 0._", 0, 3},
    {" 1E+_", 1, 2},
    {" 1E+50_", 1E50L, 6},
    {" 3E-2", 0.03L, 5},
    {"\t+7", 7, 3},
    {" .5", 0.5L, 3},
    {"3.", 3, 2},
    {"OVERFLOW", 0, 0},
    {"DIVISION BY ZERO", 0, 0},
    {"-", 0, 0},
    {" .", 0, 0},
    {"", 0, 0},
    {"0x10", 0, 1},
    {"inf", 0, 0},
    {"nan", 0, 0},
    {" 2e3x", 2000, 4},
    {"0.33333333333333333", 0.33333333333333333L, 19},
};

TEST(ReadDecimal, Table) {
    for (const ReadCase& c : kReads) {
        // No row expects 99, so a call that leaves the count unset fails, also where 0 is
        // expected.
        std::size_t used = 99;
        EXPECT_EQ(ReadDecimal(c.text, 100, &used), c.value) << c.text;
        EXPECT_EQ(used, c.used) << c.text;
    }
}

TEST(ReadDecimal, LooksNoFurtherThanSize) {
    const char text[] = {' ', '1', '2', '3'}; // no terminator
    EXPECT_EQ(ReadDecimal(text, 3), 12);
    EXPECT_EQ(ReadDecimal(" 45", 0), 0);
}

TEST(ReadDecimal, OverflowIsInfinityAndRaisesNoFlag) {
    // Floating-point flags stay set until cleared; one left by earlier code would fail the last
    // check.
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_TRUE(std::isinf(ReadDecimal(" 1E+9999", 52)));
    EXPECT_EQ(ReadDecimal(" 1E-9999", 52), 0);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
}

TEST(ReadDecimal, LongMantissa) {
    // The result must be exactly 1, so each of the 200 zeros has to count towards the scale.
    std::string t = " 1" + std::string(200, '0') + "E-200";
    EXPECT_EQ(ReadDecimal(t.c_str(), t.size()), 1);
}

struct IntegerCase {
    const char* text;
    int radix;
    Real value;
};

// In "OVERFLOW" with radix 16 the letters before the first digit are passed over, E gives 14, and
// R ends the number, so the later F adds nothing.
const IntegerCase kIntegers[] = {
    {" 1011", 2, 11},
    {" 19", 2, 11}, // a decimal digit counts with its own value
    {" 777", 8, 511},
    {" FF", 16, 255},
    {" ff", 16, 255},
    {" fG1", 16, 15}, // the first character that is no digit ends it
    {"-12", 10, 12},  // the sign position is skipped
    {" 12.9", 10, 12},
    {"OVERFLOW", 16, 0xE}, // the E is a digit in hexadecimal
    {"OVERFLOW", 2, 0},
    {"", 16, 0},
    {" 1111111111111111111111111111111111111111111111111111111111111111", 2, 0x1p64L - 1},
};

TEST(ReadInteger, Table) {
    for (const IntegerCase& c : kIntegers)
        EXPECT_EQ(ReadInteger(c.text, std::strlen(c.text), c.radix), c.value)
            << c.text << " in radix " << c.radix;
}

TEST(ReadInteger, LooksNoFurtherThanSize) {
    const char text[] = {' ', '1', '2', '3'}; // no terminator
    EXPECT_EQ(ReadInteger(text, 3, 10), 12);
    EXPECT_EQ(ReadInteger(" 45", 0, 10), 0);
}

TEST(FormatReal, ExponentHasThreeDigits) {
    char buf[64];
    FormatReal(buf, sizeof buf, "% .17LG", 1E20L);
    EXPECT_STREQ(buf, " 1E+020");
    FormatRealPrecision(buf, sizeof buf, "%# .*LE", 2, 1500.0L);
    EXPECT_STREQ(buf, " 1.50E+003");
    FormatReal(buf, sizeof buf, "%.17LG", 1.5E-300L);
    EXPECT_STREQ(buf, "1.5E-300");
    FormatReal(buf, sizeof buf, "%.17LG", 2E4000L);
    EXPECT_STREQ(buf, "2E+4000");
}

// A NaN is written with its sign, on every system: the x87's own NaN (of
// 0/0) is negative.
TEST(FormatReal, NotANumberKeepsItsSign) {
    const Real nan = std::numeric_limits<Real>::quiet_NaN();
    struct Case {
        const char* format;
        Real value;
        const char* text;
    } cases[] = {
        {"%.21LG", -nan, "-NAN"}, {"%.21LG", nan, "NAN"},    {"% .17LG", -nan, "-NAN"},
        {"% .17LG", nan, " NAN"}, {"%+.17LG", -nan, "-NAN"}, {"%6.17LG", -nan, "  -NAN"},
    };
    for (const Case& c : cases) {
        char buf[32];
        FormatReal(buf, sizeof buf, c.format, c.value);
        EXPECT_STREQ(buf, c.text) << c.format;
    }
}

TEST(FormatReal, CutToSize) {
    char buf[5];
    // The result is the length kept, 4 characters plus the terminator in 5 bytes, where snprintf
    // would return 9.
    EXPECT_EQ(FormatReal(buf, sizeof buf, "%.17LG", 123456789.0L), 4);
    EXPECT_STREQ(buf, "1234");
}

// The desktop may switch the process to a locale with a decimal comma.
TEST(FormatReal, PointInAnyLocale) {
    const char* names[] = {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "C.UTF-8"};
    const char* set = nullptr;
    // setlocale returns null for a locale that is not installed; the first one that is stays in
    // force.
    for (const char* n : names)
        if ((set = std::setlocale(LC_ALL, n)))
            break;
    char buf[64];
    FormatReal(buf, sizeof buf, "% .17LG", 0.5L);
    EXPECT_STREQ(buf, " 0.5");
    EXPECT_EQ(ReadDecimal("2.25", 4), 2.25L);
    // Comes before the skip, which leaves the function at once, so later tests run in the "C"
    // locale either way.
    std::setlocale(LC_ALL, "C");
    if (!set)
        GTEST_SKIP() << "no locale with a decimal comma installed";
}

} // namespace

// Whole numbers of up to 18 digits are read without the library's
// conversion; they read as it reads them, and the rest goes to it.
TEST(ReadDecimal, WholeNumbersAsTheLibraryReadsThem) {
    const char* texts[] = {
        "0",
        "-0",
        " 5",
        "+7",
        "007",
        "-200000",
        " 123456789012345678",
        "-123456789012345678",
        "1234567890123456789",
        "99999999999999999999",
        "12x",
        " 3_",
        "4.",
        "4.5",
        "4e2",
        "4E",
        "-",
        "+",
    };
    for (const char* t : texts) {
        std::size_t used = 99;
        Real got = ReadDecimal(t, 100, &used);
        const char* p = t;
        while (*p == ' ')
            ++p;
        char* end = nullptr;
        Real want = std::strtold(p, &end);
        if (end == p)
            want = 0;
        EXPECT_EQ(std::memcmp(&got, &want, 10), 0) << t; // the sign of zero too
    }
}
