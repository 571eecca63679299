// ShowResult and ShowValue on the main window: which message wins when
// several indicators are set, what each trap kind shows, and the entry state
// afterwards.
#include "calc/format.h"
#include "calc/fpu.h"

#include "calc_fixture.h"

#include <cerrno>
#include <cfenv>

namespace {

class ShowResultTest : public CalcFixture {
  protected:
    std::string Result(Real x) {
        State.Stack[0] = x;
        ShowResult(hwnd, State.Display, &State.Stack[0], State.Status);
        return Text(IDC_DISPLAY);
    }
    void TearDown() override {
        ErrorState = ErrorStateRecord{};
        CalcFixture::TearDown();
    }
};

TEST_F(ShowResultTest, EveryKindShowsItsMessage) {
    struct Row {
        int kind;
        const char* text;
    } rows[] = {
        {FPE_INVALID, "INVALID NUMBER"},
        {FPE_ZERODIVIDE, "DIVISION BY ZERO"},
        {FPE_OVERFLOW, "OVERFLOW"},
        {FPE_STACKOVERFLOW, "OVERFLOW"},
        {FPE_UNDERFLOW, "UNDERFLOW"},
        {FPE_STACKUNDERFLOW, "UNDERFLOW"},
        {FPE_SQRTNEG, "SQUARE ROOT OF NEGATIVE"},
    };
    for (const Row& r : rows) {
        ErrorState.FpeKind = r.kind;
        EXPECT_EQ(Result(5), r.text) << r.kind;
        EXPECT_EQ(ErrorState.FpeKind, 0);
    }
}

// Kinds without a message leave the buffer as it was, and are cleared.
TEST_F(ShowResultTest, KindsWithoutMessageKeepTheBuffer) {
    for (int kind : {int{FPE_DENORMAL}, int{FPE_INEXACT}, 0x8C}) {
        std::strcpy(State.Display, " 42_");
        ErrorState.FpeKind = kind;
        EXPECT_EQ(Result(5), " 42_");
        EXPECT_EQ(ErrorState.FpeKind, 0);
        EXPECT_EQ(Result(5), " 5");
    }
}

TEST_F(ShowResultTest, LaterRowsWin) {
    ErrorState.MathError = EDOM;
    EXPECT_EQ(Result(1), "INPUT DOMAIN ERROR");
    ErrorState.MathError = ERANGE;
    EXPECT_EQ(Result(1), "INPUT RANGE ERROR");
    ErrorState.MathError = ERANGE;
    ErrorState.FpeKind = FPE_INVALID;
    EXPECT_EQ(Result(1), "INVALID NUMBER");
    ErrorState.MathError = EDOM;
    ErrorState.FpeKind = FPE_ZERODIVIDE;
    ErrorState.InvalidIndex = true;
    State.Status[S_STO] = 1;
    EXPECT_EQ(Result(1), "INVALID (i)");
    EXPECT_EQ(State.Status[S_STO], 0);
    EXPECT_EQ(State.Status[S_RCL], 0);
    EXPECT_FALSE(ErrorState.InvalidIndex);
    EXPECT_EQ(ErrorState.MathError, 0);
}

// Raised flags are the operation's exception; they are collected once.
TEST_F(ShowResultTest, RaisedFlagsAreReported) {
    ClearFloatingPointExceptions();
    std::feraiseexcept(FE_DIVBYZERO);
    EXPECT_EQ(Result(1), "DIVISION BY ZERO");
    EXPECT_EQ(Result(1), " 1");
    std::feraiseexcept(FE_UNDERFLOW | FE_INEXACT);
    EXPECT_EQ(Result(2), " 2");
}

TEST_F(ShowResultTest, EntryStateAfterwards) {
    State.Status[S_NEWNUM] = 0;
    State.Status[S_NOLIFT] = 1;
    ErrorState.MathError = EDOM;
    Result(3);
    EXPECT_EQ(State.Status[S_NEWNUM], 1);
    EXPECT_EQ(State.Status[S_NOLIFT], 0);
}

// ShowValue leaves S_NOLIFT and S_NEWNUM alone and clears every indicator.
TEST_F(ShowResultTest, ShowValueKeepsTheEntryState) {
    State.Status[S_NEWNUM] = 0;
    State.Status[S_NOLIFT] = 1;
    Real v = 7;
    ShowValue(hwnd, State.Display, &v, State.Status);
    EXPECT_EQ(Text(IDC_DISPLAY), " 7");
    EXPECT_EQ(State.Status[S_NEWNUM], 0);
    EXPECT_EQ(State.Status[S_NOLIFT], 1);
    ErrorState.InvalidIndex = true;
    std::strcpy(State.Display, "KEPT");
    ShowValue(hwnd, State.Display, &v, State.Status);
    EXPECT_EQ(Text(IDC_DISPLAY), "KEPT");
    EXPECT_FALSE(ErrorState.InvalidIndex);
}

// The statistics keys show another value than x: ShowValue formats what it
// is given, in the current base and mode.
TEST_F(ShowResultTest, ShowValueFormatsByTheStatusWords) {
    Real v = 255;
    State.Status[S_BASE] = ID_HEX;
    ShowValue(hwnd, State.Display, &v, State.Status);
    EXPECT_EQ(Text(IDC_DISPLAY), " FF");
    State.Status[S_BASE] = ID_DECIMAL;
    State.Status[S_DISPMODE] = ID_SCIENTIFIC;
    State.Status[S_DIGITS] = 99;
    ShowValue(hwnd, State.Display, &v, State.Status);
    EXPECT_EQ(Text(IDC_DISPLAY), " 2.550000000000000000000000000000000000000000E+002");
    EXPECT_LT(std::strlen(State.Display), static_cast<std::size_t>(kDisplaySize));
}

} // namespace
