// The display text of one value in each base and display mode.
#include "calc/format_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

namespace {

// Formats into a buffer of exactly kDisplaySize characters and hands the text back for comparison.
// The tests below read display texts through here, so each value they show also has its returned
// length checked. The checks are EXPECTs: a wrong length is reported and the text is still
// returned.
std::string Shown(Real v, Word base, Word mode = ID_ALL, Word digits = 6) {
    char buf[kDisplaySize];
    int len = FormatDisplayText(buf, sizeof buf, v, base, mode, digits);
    EXPECT_LT(len, kDisplaySize);
    // The length returned has to be that of the text actually in the buffer, after any cut,
    // without the terminator.
    EXPECT_EQ(static_cast<std::size_t>(len), std::string(buf).size());
    return buf;
}

// One row of the table. The digits field has no effect in "all" mode: 1/3 with digits 6 still
// shows 17 digits.
struct Case {
    const char* name;
    Real value;
    Word base, mode, digits;
    const char* text;
};

// In decimal both of these give the overflow text. In hexadecimal only plus infinity does; minus
// infinity and NaN show 0 there, as other negative values do.
constexpr Real kInf = std::numeric_limits<Real>::infinity();
constexpr Real kNan = std::numeric_limits<Real>::quiet_NaN();

// A text starts with a sign position, blank or '-', but an overflow message starts in the first
// column. The other bases drop the fraction (255.9 gives FF). Their limits are the first values
// refused: 16^14 = 2^56 in hexadecimal, so fourteen F are the largest; 8^22 = 2^66 in octal; 2^31
// in binary. At 2^65 neighbouring extended reals lie 4 apart, so 2^65+2^2 tests the last bit the
// type holds.
const Case kCases[] = {
    // All: 17 significant digits, three-digit exponents.
    {"all third", 1.0L / 3, ID_DECIMAL, ID_ALL, 6, " 0.33333333333333333"},
    {"all hundred", 100, ID_DECIMAL, ID_ALL, 6, " 100"},
    {"all 1E20", 1E20L, ID_DECIMAL, ID_ALL, 6, " 1E+020"},
    {"all 1E16 stays fixed", 1E16L, ID_DECIMAL, ID_ALL, 6, " 10000000000000000"},
    {"all 1E17 turns", 1E17L, ID_DECIMAL, ID_ALL, 6, " 1E+017"},
    {"all 1E-4 stays", 1E-4L, ID_DECIMAL, ID_ALL, 6, " 0.0001"},
    {"all 1E-5 turns", 1E-5L, ID_DECIMAL, ID_ALL, 6, " 1E-005"},
    {"all negative", -2.5L, ID_DECIMAL, ID_ALL, 6, "-2.5"},
    {"all zero", 0, ID_DECIMAL, ID_ALL, 6, " 0"},
    {"all four-digit exponent", 1.5E-1000L, ID_DECIMAL, ID_ALL, 6, " 1.5E-1000"},
    {"all unknown mode", 0.5L, ID_DECIMAL, 999, 6, " 0.5"},
    // Fixed, and its two falls to the exponent form.
    {"fixed pi", 3.14159L, ID_DECIMAL, ID_FIXED, 2, " 3.14"},
    {"fixed minus two", -2, ID_DECIMAL, ID_FIXED, 2, "-2.00"},
    {"fixed zero", 0, ID_DECIMAL, ID_FIXED, 2, " 0.00"},
    {"fixed 1E-20", 1E-20L, ID_DECIMAL, ID_FIXED, 2, " 1.00E-020"},
    {"fixed 1E15", 1E15L, ID_DECIMAL, ID_FIXED, 2, " 1.00E+015"},
    {"fixed fifteen nines", 999999999999999.0L, ID_DECIMAL, ID_FIXED, 2, " 999999999999999.00"},
    {"fixed 1E-10 six", 1E-10L, ID_DECIMAL, ID_FIXED, 6, " 0.000000"},
    {"fixed 1E-16 turns", 1E-16L, ID_DECIMAL, ID_FIXED, 6, " 1.000000E-016"},
    {"fixed 2/3", 2.0L / 3, ID_DECIMAL, ID_FIXED, 2, " 0.67"},
    // Scientific.
    {"sci 1500", 1500, ID_DECIMAL, ID_SCIENTIFIC, 3, " 1.500E+003"},
    {"sci 1.5E3 two", 1500, ID_DECIMAL, ID_SCIENTIFIC, 2, " 1.50E+003"},
    {"sci negative small", -0.00126L, ID_DECIMAL, ID_SCIENTIFIC, 1, "-1.3E-003"},
    {"sci zero", 0, ID_DECIMAL, ID_SCIENTIFIC, 2, " 0.00E+000"},
    // Decimal overflow.
    {"largest finite", LDBL_MAX, ID_DECIMAL, ID_ALL, 6, "DECIMAL OVERFLOW"},
    {"minus largest", -LDBL_MAX, ID_DECIMAL, ID_FIXED, 2, "DECIMAL OVERFLOW"},
    {"infinity", kInf, ID_DECIMAL, ID_SCIENTIFIC, 2, "DECIMAL OVERFLOW"},
    {"not a number", kNan, ID_DECIMAL, ID_ALL, 6, "DECIMAL OVERFLOW"},
    {"below largest", 1E4931L, ID_DECIMAL, ID_ALL, 6, " 1E+4931"},
    // Hexadecimal.
    {"hex FF", 255.9L, ID_HEX, ID_ALL, 6, " FF"},
    {"hex 10005", 65541, ID_HEX, ID_ALL, 6, " 10005"},
    {"hex negative", -5, ID_HEX, ID_ALL, 6, " 0"},
    {"hex half", 0.5L, ID_HEX, ID_ALL, 6, " 0"},
    {"hex one", 1, ID_HEX, ID_FIXED, 2, " 1"},
    {"hex limit", 72057594037927936.0L, ID_HEX, ID_ALL, 6, "HEXADECIMAL OVERFLOW"},
    {"hex below limit", 72057594037927935.0L, ID_HEX, ID_ALL, 6, " FFFFFFFFFFFFFF"},
    {"hex largest finite", LDBL_MAX, ID_HEX, ID_ALL, 6, "HEXADECIMAL OVERFLOW"},
    {"hex infinity", kInf, ID_HEX, ID_ALL, 6, "HEXADECIMAL OVERFLOW"},
    {"hex minus infinity", -kInf, ID_HEX, ID_ALL, 6, " 0"},
    {"hex not a number", kNan, ID_HEX, ID_ALL, 6, " 0"},
    // Octal, up to 8^22, beyond 64 bits.
    {"octal 100007", 32775, ID_OCTAL, ID_ALL, 6, " 100007"},
    {"octal ten", 8, ID_OCTAL, ID_ALL, 6, " 10"},
    {"octal 8^22-8^10", 73786976294838206464.0L - 1073741824.0L, ID_OCTAL, ID_ALL, 6,
     " 7777777777770000000000"},
    {"octal 2^64", 18446744073709551616.0L, ID_OCTAL, ID_ALL, 6, " 2000000000000000000000"},
    {"octal 2^65+2^2", 36893488147419103232.0L + 4, ID_OCTAL, ID_ALL, 6, " 4000000000000000000004"},
    {"octal limit", 73786976294838206464.0L, ID_OCTAL, ID_ALL, 6, "OCTAL OVERFLOW"},
    // Binary.
    {"binary five", 5, ID_BINARY, ID_ALL, 6, " 101"},
    {"binary 31 ones", 2147483647, ID_BINARY, ID_ALL, 6, " 1111111111111111111111111111111"},
    {"binary limit", 2147483648.0L, ID_BINARY, ID_ALL, 6, "BINARY OVERFLOW"},
    {"binary fraction", 6.99L, ID_BINARY, ID_ALL, 6, " 110"},
};

class DisplayText : public ::testing::TestWithParam<Case> {};

TEST_P(DisplayText, Shows) {
    const Case& c = GetParam();
    EXPECT_EQ(Shown(c.value, c.base, c.mode, c.digits), c.text);
}

// Runs the test once per row, named after the row.
INSTANTIATE_TEST_SUITE_P(Table, DisplayText, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& row) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // the names must be unique: "all 1E-4 stays" becomes all_1E_4_stays.
                             // Two rows whose names differ only in punctuation would therefore
                             // collide.
                             std::string n;
                             for (const char* c = row.param.name; *c; ++c)
                                 n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return n;
                         });

// A digit count from a state file or a program line can be anything: the
// text is cut to what fits, never beyond the buffer.
TEST(DisplayTextDigits, LargeCountsFit) {
    // Tiny and huge values are included because in fixed mode they fall to the exponent form,
    // which needs room for up to four exponent digits.
    const Real values[] = {0,        1.0L / 3,  -1.0L / 3, 1E-20L,
                           123.456L, -LDBL_MIN, 1E4000L,   -9.87654321E-4000L};
    const Word counts[] = {-32768, -1, 0, 15, 16, 17, 41, 42, 43, 99, 32767};
    for (Real v : values)
        for (Word mode : {ID_FIXED, ID_SCIENTIFIC})
            for (Word d : counts) {
                std::string s = Shown(v, ID_DECIMAL, mode, d);
                EXPECT_LT(s.size(), static_cast<std::size_t>(kDisplaySize)) << s;
                // The point stays even with no digits after it, as in " 0.". This also rules out
                // an overflow message, which contains no point.
                EXPECT_NE(s.find('.'), std::string::npos) << s;
            }
}

TEST(DisplayTextDigits, CountsAreClamped) {
    EXPECT_EQ(Shown(1.0L / 3, ID_DECIMAL, ID_SCIENTIFIC, 99),
              Shown(1.0L / 3, ID_DECIMAL, ID_SCIENTIFIC, kMaxDisplayDigits));
    // The longest scientific form: sign, leading digit and point make 3 characters, "E-3000" makes
    // 6, and the clamped digits come between them.
    EXPECT_EQ(Shown(-1.5E-3000L, ID_DECIMAL, ID_SCIENTIFIC, 99).size(),
              static_cast<std::size_t>(kMaxDisplayDigits + 9));
    // A negative count acts as 0, and the value is rounded rather than cut: 2.75 gives 3.
    EXPECT_EQ(Shown(2.75L, ID_DECIMAL, ID_FIXED, -3), " 3.");
    EXPECT_EQ(Shown(0.25L, ID_DECIMAL, ID_FIXED, 0), " 0.");
}

// Every exact integer below the octal limit shows its exact digits.
TEST(DisplayTextOctal, ExactAboveSixtyFourBits) {
    // Integers above 2^64 are even: their neighbours 8 apart all show exactly.
    EXPECT_EQ(Shown(std::ldexp(1.0L, 65) + 8, ID_OCTAL), " 4000000000000000000010");
    EXPECT_EQ(Shown(std::ldexp(1.0L, 63) + 1, ID_OCTAL), " 1000000000000000000001");
    // 64 one bits: a leading 1, then 21 sevens of three bits each. A detour through double would
    // round this up to 2^64.
    EXPECT_EQ(Shown(std::ldexp(1.0L, 64) - 1, ID_OCTAL), " 1777777777777777777777");
}

} // namespace

// Whole numbers below 10^17 in "all" mode are written without the C
// format's long way round, to the same text; the rest as before.
TEST(DisplayTextAll, WholeNumbersAsTheFormatWritesThem) {
    // Values on both sides of the shortcut's conditions: sign, size and wholeness. Minus zero must
    // keep its sign and show "-0". 10^16 and a half is not whole, yet at 17 significant digits its
    // text has no fraction.
    const Real values[] = {
        0,
        -0.0L,
        1,
        -1,
        7,
        10,
        -200000,
        123456789,
        9007199254740992.0L,  // 2^53
        9007199254740993.0L,  // 2^53 + 1, whole in an extended real
        99999999999999999.0L, // the largest below 10^17
        -99999999999999999.0L,
        1E17L, // from here the format writes an exponent
        -1E17L,
        123456789012345678.0L,
        0.5L,
        -2.5L,
        10000000000000000.5L, // 10^16 and a half
        1E-300L,
        std::numeric_limits<Real>::denorm_min(),
    };
    for (Real v : values) {
        char expected[kDisplaySize];
        // The blank flag fills the sign position of values without a minus, and G drops trailing
        // zeros.
        FormatReal(expected, sizeof expected, "% .17LG", v);
        // The cast only serves the failure message; the smallest values print as 0 there.
        EXPECT_EQ(Shown(v, ID_DECIMAL), expected) << static_cast<double>(v);
    }
}
