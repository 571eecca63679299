// The messages that stand in the display line in place of a number: which
// texts are one, and the message of each floating-point exception kind.
#include "calc/error_state.h"
#include "calc/messages.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct MessageCase {
    const char* text;
    std::size_t size; // 0: the text's length
    bool message;
};

const MessageCase kTexts[] = {
    {"OVERFLOW", 0, true},
    {"INVALID (i)", 0, true},
    {"HEXADECIMAL OVERFLOW", 0, true},
    {"OVERFLOWS", 0, false},
    {"OVERFLO", 0, false},
    {" OVERFLOW", 0, false}, // a number starts at the sign position
    {"overflow", 0, false},
    {"OVERFLOW", 7, false}, // looked at no further than size
    {"", 0, false},
    {" 12", 0, false},
};

TEST(DisplayMessages, OnlyTheWholeMessageIsOne) {
    for (const MessageCase& c : kTexts)
        EXPECT_EQ(IsDisplayMessage(c.text, c.size ? c.size : std::strlen(c.text)), c.message)
            << c.text << " (" << c.size << ")";
    EXPECT_FALSE(IsDisplayMessage(nullptr, 8));
}

TEST(DisplayMessages, EachExceptionKindHasItsMessage) {
    const std::pair<int, const char*> kinds[] = {
        {FPE_INVALID, MSG_INVALID_NUMBER},
        {FPE_ZERODIVIDE, MSG_DIVISION_BY_ZERO},
        {FPE_OVERFLOW, MSG_OVERFLOW},
        {FPE_STACKOVERFLOW, MSG_OVERFLOW},
        {FPE_UNDERFLOW, MSG_UNDERFLOW},
        {FPE_STACKUNDERFLOW, MSG_UNDERFLOW},
        {FPE_SQRTNEG, MSG_SQRT_NEGATIVE},
        {FPE_DENORMAL, nullptr},
        {FPE_INEXACT, nullptr},
        {FPE_NONE, nullptr},
        {0x99, nullptr},
    };
    for (const auto& [kind, message] : kinds)
        EXPECT_STREQ(FpeMessage(kind), message) << kind;
}

} // namespace
