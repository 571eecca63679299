// The storage registers: RegisterOp as the keys and the interpreter call it,
// the indirect index through i, the pending states and the letter labels.
#include "calc_fixture.h"

#include "calc/format.h"
#include "calc/registers.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The helpers write x, the display line and the pending words straight into State, so a test can
// put the calculator into a half-finished sto, rcl or view without pressing keys, and then call
// the register functions on it.
class Registers : public CalcFixture {
  protected:
    // The display line shows v as a result would show it.
    void ShowX(Real v) {
        State.Stack[0] = v;
        // The blank flag in the format leaves a space where a minus sign would stand, so 5 becomes
        // " 5". The expected display texts in the tables start with a blank for that reason.
        std::snprintf(State.Display, kDisplaySize, "% .17LG", v);
    }
    // word is S_STO or S_RCL, and op 0 means no operator. The operator and view words are written
    // on every call, so nothing of them carries over from an earlier case. The other direction's
    // word is not cleared here; it has to be 0 already.
    void Pending(int word, Word op, bool view = false) {
        State.Status[word] = 1;
        State.Status[S_REGOP] = op;
        State.Status[S_VIEW] = view ? 1 : 0;
    }
    // RegisterOp works on the arrays of State itself, so its effects are read back from State
    // afterwards.
    void Op(int k) {
        RegisterOp(hwnd, State.Display, &State.Stack[0], State.Variables, State.Status, k);
    }
    void ExpectEnded() {
        EXPECT_EQ(State.Status[S_STO], 0);
        EXPECT_EQ(State.Status[S_RCL], 0);
        EXPECT_EQ(State.Status[S_REGOP], 0);
        EXPECT_EQ(State.Status[S_VIEW], 0);
    }
    bool LettersEnabled(int first, int last) {
        for (int id = first; id <= last; ++id)
            if (!Enabled(id))
                return false;
        return true;
    }
    // Not the opposite of LettersEnabled: for a range with some letters on and some off, both
    // return false.
    bool LettersDisabled(int first, int last) {
        for (int id = first; id <= last; ++id)
            if (Enabled(id))
                return false;
        return true;
    }
};

// One RegisterOp call. x and r are the values of x and the register before it, the want fields
// those after it. y is 2 beforehand, so wantY 2 means the stack stayed put, and wantY equal to the
// old x means it was lifted.
struct OpCase {
    const char* name;
    int word; // S_STO or S_RCL
    // 107 adds, 109 subtracts, 106 multiplies and 111 divides. Store computes register op x (sto-
    // with 5 and 3 leaves 2 in the register); recall computes x op register (rcl- with 10 and 4
    // leaves 6 in x).
    Word op;
    bool view;
    // 0 to 25 are the registers A to Z, 26 is i.
    int k;
    Real x, r;
    Real wantX, wantR, wantY;
    const char* display;
    const char* text;
};

// x = 10 on the display line and y = 2, z = 3, t = 4 before each case.
const OpCase kOps[] = {
    {"sto", S_STO, 0, false, 0, 5, 9, 5, 5, 2, " 5", "sto A"},
    {"sto+", S_STO, 107, false, 0, 3, 5, 3, 8, 2, " 3", "sto + A"},
    {"sto-", S_STO, 109, false, 1, 3, 5, 3, 2, 2, " 3", "sto - B"},
    {"stoX", S_STO, 106, false, 24, 2, 8, 2, 16, 2, " 2", "sto X Y"},
    {"sto/", S_STO, 111, false, 25, 4, 2, 4, 0.5, 2, " 4", "sto \xF7 Z"},
    {"sto i", S_STO, 0, false, 26, 3, 0, 3, 3, 2, " 3", "sto i"},
    {"rcl", S_RCL, 0, false, 0, 1, 7, 7, 7, 1, " 7", "rcl A"},
    {"rcl+", S_RCL, 107, false, 7, 10, 4, 14, 4, 2, " 14", "rcl + H"},
    {"rcl-", S_RCL, 109, false, 0, 10, 4, 6, 4, 2, " 6", "rcl - A"},
    {"rclX", S_RCL, 106, false, 0, 10, 4, 40, 4, 2, " 40", "rcl X A"},
    {"rcl/", S_RCL, 111, false, 0, 10, 4, 2.5, 4, 2, " 2.5", "rcl \xF7 A"},
    {"rcl i", S_RCL, 0, false, 26, 1, 6, 6, 6, 1, " 6", "rcl i"},
    // view shows the register but x keeps its value; with an operator the
    // display line shows the combination and x still returns.
    {"view", S_RCL, 0, true, 0, 7, 3, 7, 3, 2, " 3", "view A"},
    {"view+", S_RCL, 107, true, 0, 7, 3, 7, 3, 2, " 10", "view + A"},
    {"view i", S_RCL, 0, true, 26, 7, 3, 7, 3, 2, " 3", "view i"},
};

TEST_F(Registers, RegisterOpTable) {
    for (const OpCase& c : kOps) {
        SCOPED_TRACE(c.name);
        // With all registers zero at the start, the loop at the end of the case can recognize a
        // stray write by any value other than 0.
        std::memset(State.Variables, 0, sizeof State.Variables);
        ShowX(c.x);
        State.Stack[1] = 2, State.Stack[2] = 3, State.Stack[3] = 4, State.Stack[4] = 99;
        State.Variables[c.k] = c.r;
        Pending(c.word, c.op, c.view);
        Op(c.k);
        EXPECT_EQ(State.Stack[0], c.wantX);
        EXPECT_EQ(State.Variables[c.k], c.wantR);
        EXPECT_EQ(State.Stack[1], c.wantY);
        EXPECT_EQ(State.Stack[4], 99) << "last x never changes";
        EXPECT_EQ(Text(IDC_DISPLAY), c.display);
        EXPECT_EQ(Text(IDC_LASTKEY), c.text);
        EXPECT_EQ(State.Status[S_NEWNUM], 1);
        EXPECT_EQ(State.Status[S_NOLIFT], 0);
        ExpectEnded();
        // The bound is kVariables, not 27, so any slots behind i are checked as well.
        for (int j = 0; j < kVariables; ++j) {
            if (j != c.k) {
                EXPECT_EQ(State.Variables[j], 0) << "register " << j;
            }
        }
    }
}

// The table looks at y only. Here z and t are followed too: 1, 2, 3 move up one place and the old
// t, 4, drops out. A second lift would show in z and t.
TEST_F(Registers, RecallWithoutOperatorLiftsOnce) {
    ShowX(1);
    State.Stack[1] = 2, State.Stack[2] = 3, State.Stack[3] = 4;
    State.Variables[0] = 7;
    Pending(S_RCL, 0);
    Op(0);
    EXPECT_EQ(State.Stack[0], 7);
    EXPECT_EQ(State.Stack[1], 1);
    EXPECT_EQ(State.Stack[2], 2);
    EXPECT_EQ(State.Stack[3], 3);
}

TEST_F(Registers, StoreAndRecallArithmeticLeaveTheStack) {
    for (Word op : {Word{107}, Word{109}, Word{106}, Word{111}})
        for (int word : {S_STO, S_RCL}) {
            ShowX(5);
            State.Stack[1] = 2, State.Stack[2] = 3, State.Stack[3] = 4;
            // Set again in every round, because store arithmetic changes it (sto+ leaves 6). It is
            // not zero, so rcl with division has a valid divisor.
            State.Variables[3] = 1;
            Pending(word, op);
            Op(3);
            EXPECT_EQ(State.Stack[1], 2);
            EXPECT_EQ(State.Stack[2], 3);
            EXPECT_EQ(State.Stack[3], 4);
        }
}

// What the (i) key makes of the index: the integer part of its magnitude.
struct IndexCase {
    const char* name;
    Real i;
    int k; // the register reached, or -1 for a refused address
};

// The magnitude is cut to an integer and must lie in 1 to 26; the register is that number minus 1,
// so -3.7 gives 3 and reaches index 2, the letter C. 27 is refused, so i cannot address itself.
// 2^32 + 3 would turn into a valid 3 if it were cut to 32 bits, and converting a NaN or an
// out-of-range value to an integer is undefined in C++, so the range has to be settled on the
// floating-point value.
const IndexCase kIndices[] = {
    {"1", 1, 0},
    {"3", 3, 2},
    {"-3.7", -3.7L, 2},
    {"-2", -2, 1},
    {"26", 26, 25},
    {"26.9", 26.9L, 25},
    {"-26.999", -26.999L, 25},
    {"1 plus a little", 1.0000001L, 0},
    {"0", 0, -1},
    {"-0", -0.0L, -1},
    {"0.5", 0.5L, -1},
    {"0.999", 0.9999999999L, -1},
    {"27", 27, -1},
    {"-27", -27, -1},
    {"27.5", 27.5L, -1},
    {"2^32 + 3", 4294967299.0L, -1},
    {"2^64 + 3", 18446744073709551619.0L, -1},
    {"1e300", 1e300L, -1},
    {"largest", std::numeric_limits<Real>::max(), -1},
    {"smallest denormal", std::numeric_limits<Real>::denorm_min(), -1},
    {"infinity", std::numeric_limits<Real>::infinity(), -1},
    {"-infinity", -std::numeric_limits<Real>::infinity(), -1},
    {"not a number", std::numeric_limits<Real>::quiet_NaN(), -1},
    {"negative not a number", -std::numeric_limits<Real>::quiet_NaN(), -1},
};

TEST_F(Registers, IndirectStoreTable) {
    for (const IndexCase& c : kIndices) {
        SCOPED_TRACE(c.name);
        std::memset(State.Variables, 0, sizeof State.Variables);
        // A fresh error record makes the InvalidIndex check below speak for this case alone.
        ErrorState = ErrorStateRecord{};
        State.Variables[26] = c.i;
        ShowX(42);
        State.Stack[1] = 2;
        Pending(S_STO, 0);
        IndirectRegisterKey(hwnd);
        // For a refused address k is -1, which no j equals, so all 26 letters must still be 0.
        // Register 26 is left out because it holds the index.
        for (int j = 0; j < 26; ++j)
            EXPECT_EQ(State.Variables[j], j == c.k ? 42 : 0) << "register " << j;
        for (int j = 27; j < kVariables; ++j)
            EXPECT_EQ(State.Variables[j], 0) << "slot " << j;
        EXPECT_EQ(State.Stack[0], 42);
        EXPECT_EQ(State.Stack[1], 2);
        ExpectEnded();
        // The message replaces only the display text; x itself is still 42.
        EXPECT_EQ(Text(IDC_DISPLAY), c.k < 0 ? "INVALID (i)" : " 42");
        EXPECT_FALSE(ErrorState.InvalidIndex) << "reported and cleared";
        if (c.k < 0) {
            EXPECT_EQ(Text(IDC_LASTKEY), "sto (i)");
        } else {
            // A successful store names the letter reached, not (i): an index of 3 gives k = 2 and
            // "sto C".
            EXPECT_EQ(Text(IDC_LASTKEY), std::string("sto ") + static_cast<char>('A' + c.k));
        }
    }
}

TEST_F(Registers, IndirectRecallRefusedLeavesXAndStack) {
    for (const IndexCase& c : kIndices) {
        if (c.k >= 0)
            continue;
        SCOPED_TRACE(c.name);
        ErrorState = ErrorStateRecord{};
        // Each letter holds its own value, none of them equal to a stack value, so a recall that
        // read some register anyway would show in x.
        for (int j = 0; j < 26; ++j)
            State.Variables[j] = 100 + j;
        State.Variables[26] = c.i;
        ShowX(5);
        State.Stack[1] = 6, State.Stack[2] = 7, State.Stack[3] = 8;
        // The first round is rcl with +, the second a plain view. The stack is not set up again in
        // between, so the second round also relies on the first having left it alone.
        for (bool view : {false, true}) {
            Pending(S_RCL, view ? 0 : 107, view);
            IndirectRegisterKey(hwnd);
            EXPECT_EQ(State.Stack[0], 5);
            EXPECT_EQ(State.Stack[1], 6);
            EXPECT_EQ(State.Stack[2], 7);
            EXPECT_EQ(State.Stack[3], 8);
            // The operator is named only when a register was reached.
            EXPECT_EQ(Text(IDC_LASTKEY), view ? "view (i)" : "rcl (i)");
            ExpectEnded();
        }
    }
}

TEST_F(Registers, IndirectRecallNamesTheResolvedLetter) {
    State.Variables[2] = 9;
    State.Variables[26] = 3;
    ShowX(1);
    Pending(S_RCL, 0);
    IndirectRegisterKey(hwnd);
    EXPECT_EQ(State.Stack[0], 9);
    EXPECT_EQ(Text(IDC_LASTKEY), "rcl C");
    EXPECT_FALSE(ErrorState.InvalidIndex);
}

// Arguments the interpreter could hand over that name no register: nothing is
// read or written outside the array.
TEST_F(Registers, RegisterOpOutsideTheRegistersTouchesNothing) {
    // Values on both sides of the valid range 0 to 26, next to it and far away. Each slot holds
    // its own index, so a store of x that landed in the wrong place would stand out.
    for (int k : {-1, -1000, 27, 28, 29, 30, 1 << 20}) {
        SCOPED_TRACE(k);
        for (int j = 0; j < kVariables; ++j)
            State.Variables[j] = j;
        ShowX(5);
        Pending(S_STO, 0);
        Op(k);
        for (int j = 0; j < kVariables; ++j)
            EXPECT_EQ(State.Variables[j], j);
        EXPECT_EQ(Text(IDC_LASTKEY), "sto (i)");
    }
}

TEST_F(Registers, PromptsAndOperatorChoice) {
    StartStore(hwnd);
    EXPECT_EQ(Text(IDC_LASTKEY), "sto A..Z, i, (i)");
    EXPECT_EQ(State.Status[S_STO], 1);
    const std::pair<int, const char*> ops[] = {
        {107, "sto+  A..Z, i, (i)"},
        {109, "sto-  A..Z, i, (i)"},
        {106, "stoX  A..Z, i, (i)"},
        {111, "sto\xF7  A..Z, i, (i)"},
    };
    // The operator is chosen again and again within one pending sto: each choice replaces the one
    // before, in the status word and in the prompt.
    for (auto& [code, text] : ops) {
        ChooseRegisterOperator(hwnd, code);
        EXPECT_EQ(State.Status[S_REGOP], code);
        EXPECT_EQ(Text(IDC_LASTKEY), text);
    }
    CancelRegister(hwnd);
    StartRecall(hwnd);
    EXPECT_EQ(Text(IDC_LASTKEY), "rcl A..Z, i, (i)");
    ChooseRegisterOperator(hwnd, 109);
    EXPECT_EQ(Text(IDC_LASTKEY), "rcl-  A..Z, i, (i)");
    ChooseRegisterOperator(hwnd, 111);
    EXPECT_EQ(Text(IDC_LASTKEY), "rcl\xF7  A..Z, i, (i)");
    CancelRegister(hwnd);
    StartView(hwnd);
    EXPECT_EQ(Text(IDC_LASTKEY), "view A..Z, i");
    // View is a recall with S_VIEW set as well, so both words must be 1.
    EXPECT_EQ(State.Status[S_RCL], 1);
    EXPECT_EQ(State.Status[S_VIEW], 1);
}

TEST_F(Registers, StoreAndRecallCompleteXFromTheDisplayLine) {
    SetDlgItemText(hwnd, IDC_DISPLAY, " 12.5_");
    // The dialog field and State.Display are separate copies of the line, so both get the
    // half-typed number with its cursor.
    std::strcpy(State.Display, " 12.5_");
    State.Status[S_NEWNUM] = 0;
    // A stale x that differs from the line: 12.5 afterwards can only have come from reading the
    // text.
    State.Stack[0] = 1;
    StartStore(hwnd);
    EXPECT_EQ(State.Stack[0], 12.5L);
    EXPECT_EQ(Text(IDC_DISPLAY), " 12.5_") << "the cursor stays until the register is named";
    EXPECT_EQ(State.Status[S_NEWNUM], 0);
    CancelRegister(hwnd);
    State.Stack[0] = 1;
    StartView(hwnd);
    EXPECT_EQ(State.Stack[0], 1) << "view reads nothing";
}

// Cancelling is tried on a store that already has an operator and on a view, so all four pending
// words are set at some point before they must be 0.
TEST_F(Registers, CancelEndsEverything) {
    StartStore(hwnd);
    ChooseRegisterOperator(hwnd, 107);
    CancelRegister(hwnd);
    ExpectEnded();
    EXPECT_EQ(Text(IDC_LASTKEY), "");
    EXPECT_TRUE(LettersDisabled(IDC_LETTER_FIRST, IDC_LETTER_LAST));
    StartView(hwnd);
    CancelRegister(hwnd);
    ExpectEnded();
}

TEST_F(Registers, LetterLabelsInDecimalBase) {
    EXPECT_TRUE(LettersDisabled(IDC_LETTER_FIRST, IDC_LETTER_LAST));
    StartStore(hwnd);
    EXPECT_TRUE(LettersEnabled(IDC_LETTER_FIRST, IDC_LETTER_LAST));
    ShowX(1);
    // Here the labels go off because the operation finishes, not because it is cancelled.
    Op(0);
    EXPECT_TRUE(LettersDisabled(IDC_LETTER_FIRST, IDC_LETTER_LAST));
}

TEST_F(Registers, LetterLabelsInHexadecimalBaseLeaveAToF) {
    State.Status[S_BASE] = ID_HEX;
    // Writing the base word does not touch the controls, so the test enables A to F itself, the
    // state in which hexadecimal digits can be keyed.
    EnableControlRange(hwnd, IDC_LETTER_FIRST, IDC_LETTER_FIRST + 5, TRUE);
    StartRecall(hwnd);
    EXPECT_TRUE(LettersEnabled(IDC_LETTER_FIRST, IDC_LETTER_LAST));
    CancelRegister(hwnd);
    EXPECT_TRUE(LettersEnabled(IDC_LETTER_FIRST, IDC_LETTER_FIRST + 5));
    EXPECT_TRUE(LettersDisabled(IDC_LETTER_FIRST + 6, IDC_LETTER_LAST));
    // The second round ends by a finished store instead of a cancel; both ways must switch off G
    // to Z only and keep the six digit letters.
    StartStore(hwnd);
    ShowX(1);
    Op(0);
    EXPECT_TRUE(LettersEnabled(IDC_LETTER_FIRST, IDC_LETTER_FIRST + 5));
    EXPECT_TRUE(LettersDisabled(IDC_LETTER_FIRST + 6, IDC_LETTER_LAST));
}

TEST_F(Registers, NoLabelsWhileAProgramRuns) {
    State.Status[S_RUNNING] = 1;
    StartStore(hwnd);
    EXPECT_TRUE(LettersDisabled(IDC_LETTER_FIRST, IDC_LETTER_LAST));
    CancelRegister(hwnd);
    // View has a start function of its own, so it is checked separately from sto.
    StartView(hwnd);
    EXPECT_TRUE(LettersDisabled(IDC_LETTER_FIRST, IDC_LETTER_LAST));
}

} // namespace
