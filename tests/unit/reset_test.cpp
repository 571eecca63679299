// ResetCalculator: a calculator started after it in the same process is the
// calculator of a new process, whatever the one before left in the records
// beside the state record.
#include "calc_fixture.h"

#include "calc/format.h"
#include "program/program.h"

#include <fstream>

namespace {

class Reset : public CalcFixture {
  protected:
    // The next random number, through the probability transaction.
    Real Random() {
        SendMessage(hwnd, WM_USER + 6, 0, 1);
        SendMessage(hwnd, WM_USER + 6, ID_RANDOM, 0);
        SendMessage(hwnd, WM_USER + 6, 1, 0);
        return State.Stack[0];
    }
    // The calculator closed and started again after the reset.
    void Restart() {
        DestroyWindow(hwnd);
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
            ;
        ResetCalculator();
        hwnd = CreateMainWindow(VexiloInstance(), nullptr);
        ASSERT_NE(hwnd, nullptr);
        SendMessage(hwnd, WM_ACTIVATE, 1, 0);
    }
};

TEST_F(Reset, StartsAsANewProcess) {
    SendMessage(hwnd, WM_ACTIVATE, 1, 0);
    Real first = Random();
    Random();

    // Left behind: a held program text, an error pending, a key pressed,
    // and the parameter of a dialog that was open.
    std::ofstream(dir_ / "p.txt") << "1\n";
    screen_.QueueFileAnswer((dir_ / "p.txt").string());
    Command(IDC_KEY_CTRL);
    Command(IDC_KEY_RS);
    ASSERT_TRUE(ProgramHeld());
    ErrorState.FpeKind = FPE_OVERFLOW;
    DialogParams.Display = State.Display;
    SendMessage(hwnd, WM_KEYDOWN, '2', 1 | (0x03 << 16));

    Restart();
    EXPECT_FALSE(ProgramHeld());
    EXPECT_FALSE(ErrorPending());
    EXPECT_EQ(DialogParams.Display, nullptr);
    EXPECT_EQ(Random(), first) << "the generator starts again";
    std::string before = Text(IDC_DISPLAY);
    SendMessage(hwnd, WM_KEYUP, '2', 1 | (0x03 << 16) | (3L << 30));
    EXPECT_EQ(Text(IDC_DISPLAY), before) << "a release whose press was before does nothing";
}

} // namespace
