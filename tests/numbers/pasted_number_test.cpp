// Pasted texts read as numbers: the whole text or nothing, in each base and
// in a locale that writes a decimal point or a decimal comma.
#include "calc/pasted_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr Real kNone = std::numeric_limits<Real>::quiet_NaN(); // refused

struct PasteCase {
    const char* text;
    Word base;
    bool decimalComma;
    Real value; // kNone: no number
};

void PrintTo(const PasteCase& c, std::ostream* os) {
    *os << "'" << c.text << "' base " << c.base << (c.decimalComma ? " comma" : " point");
}

constexpr bool P = false; // a locale that writes a decimal point
constexpr bool C = true;  // one that writes a decimal comma

const PasteCase kCases[] = {
    // decimal point
    {"3.5", ID_DECIMAL, P, 3.5L},
    {"  -2.5E3 \n", ID_DECIMAL, P, -2500},
    {"\t+7\r\n", ID_DECIMAL, P, 7},
    {"1e3", ID_DECIMAL, P, 1000},
    {".5", ID_DECIMAL, P, 0.5L},
    {"5.", ID_DECIMAL, P, 5},
    {"1,234.50", ID_DECIMAL, P, 1234.5L},
    {"12,345,678", ID_DECIMAL, P, 12345678},
    {"-1,234e2", ID_DECIMAL, P, -123400},
    {"1,5", ID_DECIMAL, P, kNone},
    {"1,2345", ID_DECIMAL, P, kNone},
    {"1234,567", ID_DECIMAL, P, kNone},
    {"1,234,56", ID_DECIMAL, P, kNone},
    {"0,123", ID_DECIMAL, P, kNone},
    {",5", ID_DECIMAL, P, kNone},
    {"1 234", ID_DECIMAL, P, kNone},
    {"$12", ID_DECIMAL, P, kNone},
    {"12%", ID_DECIMAL, P, kNone},
    {"abc", ID_DECIMAL, P, kNone},
    {"-2.5E3xyz", ID_DECIMAL, P, kNone},
    {"0x10", ID_DECIMAL, P, kNone},
    {"inf", ID_DECIMAL, P, kNone},
    {"nan", ID_DECIMAL, P, kNone},
    {"", ID_DECIMAL, P, kNone},
    {"   ", ID_DECIMAL, P, kNone},
    {".", ID_DECIMAL, P, kNone},
    {"-", ID_DECIMAL, P, kNone},
    {"- 5", ID_DECIMAL, P, kNone},
    {"1e", ID_DECIMAL, P, kNone},
    {"1e+", ID_DECIMAL, P, kNone},
    {"1.2.3", ID_DECIMAL, P, kNone},
    {"3 4", ID_DECIMAL, P, kNone},
    // decimal comma
    {"2,5", ID_DECIMAL, C, 2.5L},
    {"1.234,5", ID_DECIMAL, C, 1234.5L},
    {"1 234,5", ID_DECIMAL, C, 1234.5L},
    {"1\xA0"
     "234\xA0"
     "567,25",
     ID_DECIMAL, C, 1234567.25L},
    {"-1,5E3", ID_DECIMAL, C, -1500},
    {",5", ID_DECIMAL, C, 0.5L},
    {"1.5", ID_DECIMAL, C, 1.5L},
    {"1.2345", ID_DECIMAL, C, 1.2345L},
    {"1.234", ID_DECIMAL, C, 1234},
    {"0.500", ID_DECIMAL, C, 0.5L},
    {"-0.125", ID_DECIMAL, C, -0.125L},
    {"1.234.567", ID_DECIMAL, C, 1234567},
    {"1.234e3", ID_DECIMAL, C, 1234},
    {"42", ID_DECIMAL, C, 42},
    {"1,234.50", ID_DECIMAL, C, kNone},
    {"1,2,3", ID_DECIMAL, C, kNone},
    {"1.23,5", ID_DECIMAL, C, kNone},
    {"1.234 567,5", ID_DECIMAL, C, kNone},
    {"1.2.3", ID_DECIMAL, C, kNone},
    {"2,5 \xE2\x82\xAC", ID_DECIMAL, C, kNone},
    // hexadecimal, octal, binary: the digits of the base alone
    {"ff", ID_HEX, P, 255},
    {" FF\n", ID_HEX, P, 255},
    {"10005", ID_HEX, C, 65541},
    {"fg", ID_HEX, P, kNone},
    {"-1F", ID_HEX, P, kNone},
    {"0x1F", ID_HEX, P, kNone},
    {"1.5", ID_HEX, P, kNone},
    {"17", ID_OCTAL, P, 15},
    {"19", ID_OCTAL, P, kNone},
    {"8", ID_OCTAL, P, kNone},
    {"101", ID_BINARY, P, 5},
    {"102", ID_BINARY, P, kNone},
    {"", ID_BINARY, P, kNone},
};

class PastedNumber : public ::testing::TestWithParam<PasteCase> {};

TEST_P(PastedNumber, ReadsTheWholeTextOrNothing) {
    const PasteCase& c = GetParam();
    Real v = -99;
    bool number =
        ReadPastedNumber(c.text, std::string(c.text).size() + 1, c.base, c.decimalComma, &v);
    if (std::isnan(c.value)) {
        EXPECT_FALSE(number);
        EXPECT_EQ(v, -99) << "a refused text leaves the value alone";
    } else {
        ASSERT_TRUE(number);
        EXPECT_EQ(v, c.value);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, PastedNumber, ::testing::ValuesIn(kCases));

TEST(PastedNumberLimits, ReadsNoFurtherThanItsSize) {
    Real v = 0;
    // Only "12" is looked at: the rest lies beyond the size.
    EXPECT_TRUE(ReadPastedNumber("12abc", 2, ID_DECIMAL, false, &v));
    EXPECT_EQ(v, 12);
    EXPECT_FALSE(ReadPastedNumber(nullptr, 5, ID_DECIMAL, false, &v));
    EXPECT_FALSE(ReadPastedNumber("5", 1, ID_DECIMAL, false, nullptr));
    // Beyond the extended range: a number, which the display then reports.
    EXPECT_TRUE(ReadPastedNumber("1e5000", 7, ID_DECIMAL, false, &v));
    EXPECT_TRUE(std::isinf(v));
}

} // namespace
