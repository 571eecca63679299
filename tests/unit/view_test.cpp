// The windows beside the calculator (View menu) on the in-memory screen:
// created when first opened, shown without taking the calculator's input,
// following the steps and a running program, closed by their close button
// and with the calculator; and the step watchers' Running tell.
#include "calc_fixture.h"

#include "calc/format_text.h"
#include "calc/steps.h"
#include "platform/commdlg.h"
#include "platform/window_object.h"
#include "program/program.h"

#include <fstream>
#include <set>
#include <vector>

namespace {

class View : public CalcFixture {
  protected:
    void SetUp() override {
        CalcFixture::SetUp();
        SendMessage(hwnd, WM_ACTIVATE, 1, 0);
    }
    void Pump() {
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&m);
    }
    // The top-level windows whose template is id.
    std::vector<HWND> Windows(int id) {
        std::vector<HWND> out;
        for (HWND w : TopLevelWindows())
            if (w->dialogTemplate && w->dialogTemplate->id == id)
                out.push_back(w);
        return out;
    }
    HWND Stack() {
        auto w = Windows(IDD_STACK);
        return w.empty() ? nullptr : w.front();
    }
    std::vector<std::string> Registers() {
        HWND list = GetDlgItem(Stack(), IDC_STACK_REGISTERS);
        return list ? list->items : std::vector<std::string>{};
    }
    std::string StackText(int id) {
        char buf[128];
        GetDlgItemText(Stack(), id, buf, sizeof buf);
        return buf;
    }
    void Type(const char* keys) {
        for (const char* k = keys; *k; ++k) {
            int vk = *k >= 'a' && *k <= 'z' ? *k - 'a' + 'A' : *k;
            Key(vk, static_cast<int>(MapVirtualKeyToScan(static_cast<UINT>(vk))));
        }
    }
};

TEST_F(View, NoWindowBesideTheCalculatorExistsUntilItIsOpened) {
    EXPECT_EQ(TopLevelWindows().size(), 1u);
    Command(CMD_VIEW_STACK);
    ASSERT_EQ(Windows(IDD_STACK).size(), 1u);
    EXPECT_TRUE(Windows(IDD_TAPE).empty());
    Command(CMD_VIEW_TAPE);
    EXPECT_EQ(Windows(IDD_TAPE).size(), 1u);
}

TEST_F(View, TheStackWindowLeavesTheCalculatorInFrontAndItsKeysGoToTheCalculator) {
    Command(CMD_VIEW_STACK);
    HWND stack = Stack();
    ASSERT_NE(stack, nullptr);
    EXPECT_TRUE(IsWindowVisible(stack));
    EXPECT_EQ(GetParent(stack), hwnd) << "owned by the calculator";
    EXPECT_EQ(FrontWindow(), hwnd);
    EXPECT_EQ(GetFocus(), hwnd) << "no control of the stack window took the focus";
    // A key that reaches the stack window (it was the active window) is the
    // calculator's.
    LPARAM data = 1 | (0x06 << 16);
    PostMessage(stack, WM_KEYDOWN, '5', data);
    PostMessage(stack, WM_KEYUP, '5', data | (3L << 30));
    Pump();
    EXPECT_EQ(Text(IDC_DISPLAY), " 5_");
    EXPECT_EQ(StackText(IDC_STACK_X), " 5_") << "x as it is typed";
    // A click on a button of the tape window gives the keyboard back to the
    // calculator.
    Command(CMD_VIEW_TAPE);
    ClickControl(GetDlgItem(Windows(IDD_TAPE).front(), IDC_TAPE_CLEAR));
    Pump();
    EXPECT_EQ(GetFocus(), hwnd);
    EXPECT_EQ(FrontWindow(), hwnd);
}

TEST_F(View, TheStackWindowFollowsEveryStepInTheDisplayModeAndBase) {
    Command(CMD_VIEW_STACK);
    Type("3");
    Command(IDC_KEY_ENTER);
    Type("4");
    Command(IDC_KEY_ADD);
    EXPECT_EQ(StackText(IDC_STACK_X), " 7");
    EXPECT_EQ(StackText(IDC_STACK_Y), " 0");
    EXPECT_EQ(StackText(IDC_STACK_LASTX), " 4");
    EXPECT_TRUE(Registers().empty());
    // Registers that are not 0, A to Z and i, as the Variables dialog names them.
    Type("tb");
    State.Variables[26] = 2;
    Type("2tz");
    EXPECT_EQ(Registers(), (std::vector<std::string>{"B  7", "Z  2", "i  2"}));
    // A mode change is a step too: the base shows in the window.
    Type("255");
    Command(IDC_KEY_ENTER);
    SendMessage(hwnd, WM_USER + 2, ID_HEX, 0);
    EXPECT_EQ(StackText(IDC_STACK_X), Text(IDC_DISPLAY));
    EXPECT_EQ(StackText(IDC_STACK_Y), Text(IDC_DISPLAY));
    EXPECT_NE(StackText(IDC_STACK_Y).find("FF"), std::string::npos);
    EXPECT_EQ(Registers(), (std::vector<std::string>{"B  7", "Z  2", "i  2"}));
    // A register back at 0 leaves the list.
    SendMessage(hwnd, WM_USER + 2, ID_DECIMAL, 0);
    Type("0tb");
    EXPECT_EQ(Registers(), (std::vector<std::string>{"Z  2", "i  2"}));
}

TEST_F(View, ChoosingTheWindowAgainKeepsTheOneWindowAndItsCloseButtonClosesIt) {
    Command(CMD_VIEW_STACK);
    HWND stack = Stack();
    Command(CMD_VIEW_STACK);
    EXPECT_EQ(Windows(IDD_STACK), std::vector<HWND>{stack});
    CloseFromSystemMenu(stack);
    Pump();
    EXPECT_FALSE(IsWindow(stack));
    EXPECT_TRUE(IsWindow(hwnd)) << "the calculator stays";
    Type("1");
    EXPECT_EQ(Text(IDC_DISPLAY), " 1_") << "no watcher is left behind";
    Command(CMD_VIEW_STACK);
    ASSERT_NE(Stack(), nullptr);
    EXPECT_EQ(StackText(IDC_STACK_X), " 1_");
}

TEST_F(View, TheCalculatorsClosingClosesItsWindows) {
    Command(CMD_VIEW_STACK);
    Command(CMD_VIEW_TAPE);
    HWND stack = Stack(), tape = Windows(IDD_TAPE).front();
    DestroyWindow(hwnd);
    EXPECT_FALSE(IsWindow(stack));
    EXPECT_FALSE(IsWindow(tape));
}

TEST_F(View, TheStackWindowFollowsARunningProgramAtMost30TimesASecond) {
    std::ofstream(dir_ / "loop.txt") << "lbl A\n1\nsto+ a\ngto A\n";
    screen_.QueueFileAnswer((dir_ / "loop.txt").string());
    Command(IDC_KEY_RS); // reads the program
    ASSERT_TRUE(ProgramHeld());
    Command(CMD_VIEW_STACK);
    std::set<std::string> seen;
    int shown = 0;
    std::string last;
    const DWORD start = GetTickCount();
    constexpr DWORD kRunMs = 400;
    bool stopped = false;
    screen_.SetInputSource([&](bool wait) {
        const std::vector<std::string> regs = Registers();
        std::string now = regs.empty() ? "" : regs.front();
        if (now != last) {
            ++shown;
            last = now;
            seen.insert(now);
        }
        if (!stopped && GetTickCount() - start >= kRunMs) {
            stopped = true; // the C key stops the run
            LPARAM data = 1 | (0x2E << 16);
            PostMessage(hwnd, WM_KEYDOWN, 'C', data);
            PostMessage(hwnd, WM_KEYUP, 'C', data | (3L << 30));
            return true;
        }
        return !wait;
    });
    Command(IDC_KEY_RS); // runs it until the C key
    screen_.SetInputSource(nullptr);
    ASSERT_EQ(State.Status[S_RUNNING], 0);
    EXPECT_GE(seen.size(), 3u) << "the window showed the register while the program ran";
    // 400 ms at most 30 times a second, and the first look.
    EXPECT_LE(shown, 16);
    char end[kDisplaySize];
    FormatDisplayText(end, sizeof end, State.Variables[0], ID_DECIMAL, ID_ALL, 0);
    ASSERT_FALSE(Registers().empty());
    EXPECT_EQ(Registers().front(), "A " + std::string(end)) << "and the end of the run";
}

// The watchers hear of a running program at most 30 times a second; with
// nobody watching nothing is told.
int g_running = 0;
void CountRunning(HWND, StepKind kind) {
    if (kind == StepKind::Running)
        ++g_running;
}

TEST_F(View, StepRunningTellsTheWatchersAtMost30TimesASecond) {
    g_running = 0;
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 100)
        StepRunning(hwnd);
    EXPECT_EQ(g_running, 0);
    WatchSteps(CountRunning);
    const DWORD begin = GetTickCount();
    while (GetTickCount() - begin < 300)
        StepRunning(hwnd);
    UnwatchSteps(CountRunning);
    EXPECT_GE(g_running, 3);
    EXPECT_LE(g_running, 10);
}

// The file-save dialog as the in-memory screen answers it.
TEST_F(View, GetSaveFileNameAddsTheDefaultExtensionAndAnswersCancel) {
    struct Case {
        std::optional<std::string> answer;
        const char* defExt;
        BOOL result;
        const char* path;
    } cases[] = {
        {"/tmp/tape", "txt", TRUE, "/tmp/tape.txt"},
        {"/tmp/tape.txt", "txt", TRUE, "/tmp/tape.txt"},
        {"/tmp/tape.prg", "txt", TRUE, "/tmp/tape.prg"},
        {"/tmp/dir.d/tape", "txt", TRUE, "/tmp/dir.d/tape.txt"},
        {"/tmp/tape", nullptr, TRUE, "/tmp/tape"},
        {std::nullopt, "txt", FALSE, ""},
        {"/tmp/" + std::string(300, 'x'), "txt", FALSE, ""},
    };
    for (const Case& c : cases) {
        screen_.QueueSaveAnswer(c.answer);
        char file[260] = "";
        const char filter[] = "Vexilo Files(*.TXT)\0*.txt\0";
        OPENFILENAME ofn{};
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = hwnd;
        ofn.lpstrFilter = filter;
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        ofn.lpstrDefExt = c.defExt;
        ofn.Flags = OFN_OVERWRITEPROMPT;
        EXPECT_EQ(GetSaveFileName(&ofn), c.result) << c.answer.value_or("cancel");
        if (c.result) {
            EXPECT_STREQ(file, c.path);
            EXPECT_STREQ(file + ofn.nFileOffset, std::strrchr(c.path, '/') + 1);
        }
        EXPECT_EQ(screen_.LastFilter(), "Vexilo Files(*.TXT)|*.txt|");
    }
    // An open dialog's answers are not a save dialog's.
    screen_.QueueFileAnswer("/tmp/open.txt");
    char file[64] = "";
    OPENFILENAME ofn{};
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    EXPECT_FALSE(GetSaveFileName(&ofn));
    EXPECT_TRUE(GetOpenFileName(&ofn));
}

TEST_F(View, TheTapeWindowsSaveAsksForAFileAndSaysWhenItCouldNotBeWritten) {
    Command(CMD_VIEW_TAPE);
    HWND tape = Windows(IDD_TAPE).front();
    // Cancel: nothing is written and nothing is said.
    screen_.QueueSaveAnswer(std::nullopt);
    SendMessage(tape, WM_COMMAND, IDC_TAPE_SAVE, 0);
    EXPECT_TRUE(Windows(IDD_TAPE_FAILED).empty());
    // A folder that does not exist: the box names the file.
    HWND box = nullptr;
    std::string shown;
    screen_.QueueSaveAnswer((dir_ / "missing" / "tape").string());
    screen_.SetInputSource([&](bool) {
        for (HWND w : Windows(IDD_TAPE_FAILED))
            if (!box) {
                box = w;
                char buf[512];
                GetDlgItemText(w, IDC_TAPE_FAILED_PATH, buf, sizeof buf);
                shown = buf;
                ClickControl(GetDlgItem(w, IDOK));
                return true;
            }
        return false;
    });
    SendMessage(tape, WM_COMMAND, IDC_TAPE_SAVE, 0);
    screen_.SetInputSource(nullptr);
    ASSERT_NE(box, nullptr) << "the failure was shown";
    EXPECT_EQ(shown, (dir_ / "missing" / "tape.txt").string());
    EXPECT_FALSE(IsWindow(box));
    EXPECT_TRUE(IsWindow(tape));
}

} // namespace
