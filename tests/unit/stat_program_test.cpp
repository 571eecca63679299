// The statistic for programs: the dialog's text of statistic k read back
// into x, without the dialog's test for no samples.
#include "calc/format.h"
#include "calc_fixture.h"
#include "dialogs/dialogs.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class StatProgram : public CalcFixture {
  protected:
    // Fills the sums from slot 0 in the order n, Σx, Σy, Σx², Σy², Σxy. A shorter list would leave
    // the later slots as they were.
    void Sums(std::initializer_list<Real> s) {
        int i = 0;
        for (Real v : s)
            State.Stat[i++] = v;
    }
    // Sets x, y and last x to values that can be told apart; slots 2 and 3 are left alone.
    void Stack(Real x, Real y, Real lastX) {
        State.Stack[0] = x;
        State.Stack[1] = y;
        State.Stack[4] = lastX;
    }
};

TEST_F(StatProgram, PutsTheStatisticIntoX) {
    // The samples (1, 2), (2, 4), (3, 6).
    Sums({3, 6, 12, 14, 56, 28});
    // The display shows the value with its sign position even for the sums, whose own text has
    // none.
    struct {
        int k;
        Real x;
        const char* display;
    } rows[] = {
        {0, 3, " 3"},  {5, 28, " 28"}, {6, 2, " 2"},  {7, 4, " 4"},  {9, 1, " 1"},
        {10, 2, " 2"}, {11, 2, " 2"},  {12, 0, " 0"}, {13, 1, " 1"},
    };
    for (const auto& r : rows) {
        // Set afresh for each row, because the row before has overwritten x.
        Stack(7, 8, 9);
        ProgramStatistic(hwnd, r.k);
        EXPECT_EQ(State.Stack[0], r.x) << "statistic " << r.k;
        EXPECT_EQ(Text(IDC_DISPLAY), r.display) << "statistic " << r.k;
        EXPECT_EQ(State.Stack[1], 8) << "no lift";
        EXPECT_EQ(State.Stack[4], 9) << "last x kept";
    }
}

// x is read back from the six-digit text 1.23457E+006, not taken from the sum 1234567, so the last
// digit is lost.
TEST_F(StatProgram, SumsTravelWithSixDigits) {
    Sums({1, 1234567, 0, 0, 0, 0});
    ProgramStatistic(hwnd, 1);
    EXPECT_EQ(State.Stack[0], 1234570);
}

// With n = 0 the mean is 0/0 or 5/0, depending on what is left in Σx. The calculation is still
// made, and its failure reaches the display while x becomes 0.
TEST_F(StatProgram, NoSamplesReportTheFailure) {
    struct {
        const char* name;
        Real sx;
        int k;
        const char* display;
    } rows[] = {
        {"mean of nothing", 0, 6, "INVALID NUMBER"},
        {"mean of a removed sample", 5, 6, "DIVISION BY ZERO"},
        {"weighted mean without y", 5, 8, " 0"},
    };
    for (const auto& r : rows) {
        Sums({0, r.sx, 0, 0, 0, 0});
        Stack(7, 8, 9);
        ProgramStatistic(hwnd, r.k);
        EXPECT_EQ(Text(IDC_DISPLAY), r.display) << r.name;
        EXPECT_EQ(State.Stack[0], 0) << r.name;
        // ShowResult reported and cleared the error.
        EXPECT_EQ(ErrorState.FpeKind, 0) << r.name;
        // The entry is closed after a failure as well, so the next digit starts a new number.
        EXPECT_EQ(State.Status[S_NEWNUM], 1) << r.name;
    }
}

// The table runs from 0 to 13, and an index on either side of it gives a null pointer.
TEST_F(StatProgram, NamesInTableOrder) {
    EXPECT_STREQ(StatisticName(0), "samples");
    EXPECT_STREQ(StatisticName(3), "x^2sum");
    EXPECT_STREQ(StatisticName(13), "corr");
    EXPECT_EQ(StatisticName(14), nullptr);
    EXPECT_EQ(StatisticName(-1), nullptr);
    // A k outside the table changes nothing.
    Stack(7, 8, 9);
    ProgramStatistic(hwnd, 14);
    EXPECT_EQ(State.Stack[0], 7);
}

} // namespace
