// A keystroke program in an endless loop on the Qt screen: the interpreter
// looks for messages after every line, so the desktop's events go on being
// handled and the C key or a click on r/s stops the program at once.
#include "qt_fixture.h"

#include "calc/state.h"
#include "calc/vexilo.h"
#include "platform/memscreen.h"
#include "program/program.h"

#include <cstring>
#include <fstream>
#include <functional>

using namespace qttest;

namespace {

constexpr quint32 kXKeyC = 0x2E + 8; // the X key code of C

class ProgramOnQtScreen : public QtScreenTest {
  protected:
    void SetUp() override {
        QtScreenTest::SetUp();
        ResetCalculator();
        main = CreateMainWindow(VexiloInstance(), nullptr);
        ASSERT_NE(main, nullptr);
        std::filesystem::path loop = dir_ / "loop.txt";
        {
            std::ofstream f(loop, std::ios::binary);
            f << "lbl A\n1\nsto+ a\ngto A\n";
        }
        // The Qt screen's file dialog is a real one: the in-memory screen
        // answers this one choice.
        ReleaseProgram();
        MemoryScreen chooser;
        chooser.QueueFileAnswer(loop.string());
        SetScreen(&chooser);
        SendMessage(main, WM_COMMAND, 136, 0);
        SetScreen(screen.get());
        ASSERT_TRUE(ProgramHeld());
    }

    // r/s runs the loop; `input` comes from the desktop a little later. A
    // watchdog stops the run after ten seconds, so a failure cannot hang.
    // Returns false when the watchdog had to stop it.
    bool RunUntilStopped(const std::function<void()>& input) {
        bool watchdog = false;
        QTimer::singleShot(50, screen.get(), [&] {
            seenRunning = State.Status[S_RUNNING] == 1;
            passesBefore = State.Variables[0];
            char status[16];
            GetDlgItemText(main, IDC_PROGSTATUS, status, sizeof status);
            statusWhileRunning = status;
            input();
        });
        QTimer::singleShot(10000, screen.get(), [&] {
            watchdog = true;
            State.Status[S_RUNNING] = 0;
        });
        SendMessage(main, WM_COMMAND, 136, 0);
        return !watchdog;
    }

    std::string Text(int id) {
        char buf[64];
        GetDlgItemText(main, id, buf, sizeof buf);
        return buf;
    }

    HWND main = nullptr;
    bool seenRunning = false;
    Real passesBefore = 0;
    std::string statusWhileRunning;
};

TEST_F(ProgramOnQtScreen, TheCKeyStopsAnEndlessLoop) {
    QWidget* top = screen->TopOf(main);
    ASSERT_NE(top, nullptr);
    bool stopped = RunUntilStopped([&] {
        SendKey(top, QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, kXKeyC, "c");
        SendKey(top, QEvent::KeyRelease, Qt::Key_C, Qt::NoModifier, kXKeyC, "c");
    });
    EXPECT_TRUE(stopped) << "the key did not stop the program";
    EXPECT_TRUE(seenRunning);
    EXPECT_EQ(statusWhileRunning, "executing");
    EXPECT_GT(passesBefore, 0) << "the loop had not run before the key came";
    EXPECT_EQ(State.Status[S_RUNNING], 0);
    EXPECT_EQ(State.Status[S_RESTART], 0); // stopped inside: r/s continues
    EXPECT_EQ(Text(IDC_PROGSTATUS), "idle");
    // The pass that the key interrupted at most has run since.
    EXPECT_LE(State.Variables[0], passesBefore + 1);
    EXPECT_EQ(State.Stack[0], 1); // C stops the program without clearing x
}

TEST_F(ProgramOnQtScreen, AClickOnRsStopsAnEndlessLoop) {
    QWidget* rs = Control(main, 136);
    ASSERT_NE(rs, nullptr);
    bool stopped = RunUntilStopped([&] { Click(rs); });
    EXPECT_TRUE(stopped) << "the click did not stop the program";
    EXPECT_TRUE(seenRunning);
    EXPECT_EQ(State.Status[S_RUNNING], 0);
    EXPECT_EQ(Text(IDC_PROGSTATUS), "idle");
    EXPECT_LE(State.Variables[0], passesBefore + 1);

    // r/s continues the stopped program; the C key stops it again.
    Real first = State.Variables[0];
    QWidget* top = screen->TopOf(main);
    stopped = RunUntilStopped([&] {
        SendKey(top, QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, kXKeyC, "c");
        SendKey(top, QEvent::KeyRelease, Qt::Key_C, Qt::NoModifier, kXKeyC, "c");
    });
    EXPECT_TRUE(stopped);
    EXPECT_GT(State.Variables[0], first);
}

} // namespace
