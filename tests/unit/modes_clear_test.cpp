// The clear operation of the main window (WM_USER+3) on the parts of the
// state that no key reaches: the three spare slots of the variables.
#include "calc_fixture.h"

#include <gtest/gtest.h>

namespace {

using ModesClear = CalcFixture;

TEST_F(ModesClear, VariablesClearsAllThirtySlots) {
    for (int k = 0; k < kVariables; ++k)
        State.Variables[k] = k + 1;
    State.Stat[0] = 3;
    SendMessage(hwnd, WM_USER + 3, 0, MAKELONG(1, 0));
    for (int k = 0; k < kVariables; ++k)
        EXPECT_EQ(State.Variables[k], 0) << k;
    EXPECT_EQ(State.Stat[0], 3);
    EXPECT_EQ(Text(IDC_LASTKEY), "clear vars ");
}

TEST_F(ModesClear, AnyNonzeroWordCounts) {
    // The boxes arrive as words; a program or a stray message may send other
    // nonzero values than 1.
    std::strcpy(State.Display, " 42");
    State.Variables[5] = 1;
    State.Stat[5] = 1;
    SendMessage(hwnd, WM_USER + 3, 7, MAKELONG(0xFFFF, 2));
    EXPECT_STREQ(State.Display, " 0");
    EXPECT_EQ(State.Variables[5], 0);
    EXPECT_EQ(State.Stat[5], 0);
    EXPECT_EQ(Text(IDC_LASTKEY), "clear x vars sum");
}

} // namespace
