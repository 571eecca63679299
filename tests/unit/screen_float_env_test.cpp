// A screen's own work never reaches the calculator's floating-point
// environment: whatever the screen raises or changes while the window system
// calls it is undone when the call returns.
#include "calc_fixture.h"

#include "platform/clipboard.h"
#include "platform/commdlg.h"
#include "platform/winhelp.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstring>
#include <deque>
#include <functional>
#include <ostream>
#include <string>

namespace {

// A desktop whose every piece of work raises invalid-operation, overflow and
// inexact and leaves the rounding upward, as foreign code may.
class RaisingScreen : public MemoryScreen {
  public:
    bool LeavesFloatEnvironment() const override { return false; }
    void WindowCreated(HWND) override { Work(); }
    void WindowDestroyed(HWND) override { Work(); }
    void WindowChanged(HWND, WindowChange) override { Work(); }
    bool WaitForInput() override {
        Work();
        if (inputs.empty())
            return false;
        auto input = std::move(inputs.front());
        inputs.pop_front();
        input();
        return true;
    }
    void PollInput() override { Work(); }
    void Beep() override { Work(); }
    void SetClipboardText(const std::string&) override { Work(); }
    bool ChooseFile(HWND, const std::string&, std::string&) override {
        Work();
        return false;
    }
    void ShowHelp(HWND, const std::string&, const std::string&, const std::string*) override {
        Work();
    }
    void CloseHelp() override { Work(); }

    // What the person does at each wait for input.
    std::deque<std::function<void()>> inputs;
    int calls = 0;

  private:
    void Work() {
        ++calls;
        volatile long double zero = 0, huge = 1e4000L;
        volatile long double nan = zero / zero;
        volatile long double inf = huge * huge;
        volatile double third = 1.0 / 3.0;
        (void)nan, (void)inf, (void)third;
        std::fesetround(FE_UPWARD);
    }
};

const HelpPage kPages[] = {{"contents", "Contents", "contents", 0, "<html></html>"}};
const HelpBook kBook = {"FENV.HLP", "Test Help", "contents", kPages, 1};

struct SeamCase {
    const char* name;
    std::function<void(HWND)> call; // reaches the screen at least once
};
void PrintTo(const SeamCase& c, std::ostream* os) {
    *os << c.name;
}

const SeamCase kSeamCases[] = {
    {"text_change", [](HWND w) { SetDlgItemText(w, 304, " 7"); }},
    {"enabling", [](HWND w) { EnableWindow(GetDlgItem(w, 80), FALSE); }},
    {"beep", [](HWND) { MessageBeep(0); }},
    {"look_for_messages",
     [](HWND) {
         MSG m;
         PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE);
     }},
    {"wait_for_messages",
     [](HWND w) {
         PostMessage(w, WM_NULL, 0, 0);
         MSG m;
         PeekMessage(&m, nullptr, 0, 0, PM_REMOVE); // the queue is empty again
         auto* screen = static_cast<RaisingScreen*>(GetScreen());
         screen->inputs.push_back([w] { PostMessage(w, WM_NULL, 0, 0); });
         GetMessage(&m, nullptr, 0, 0);
     }},
    {"window_created_and_destroyed",
     [](HWND w) {
         HWND dlg = CreateDialog(VexiloInstance(), 2100, w, nullptr);
         DestroyWindow(dlg);
     }},
    {"file_dialog",
     [](HWND w) {
         char file[260] = "";
         OPENFILENAME ofn{};
         ofn.hwndOwner = w;
         ofn.lpstrFilter = "Programs\0*.txt\0";
         ofn.lpstrFile = file;
         ofn.nMaxFile = sizeof file;
         GetOpenFileName(&ofn);
     }},
    {"help_shown_and_closed",
     [](HWND w) {
         RegisterHelpFile(&kBook);
         WinHelp(w, "FENV.HLP", HELP_CONTENTS, 0);
         WinHelp(w, "FENV.HLP", HELP_QUIT, 0);
     }},
    {"clipboard_text",
     [](HWND w) {
         HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, 3);
         std::memcpy(GlobalLock(mem), "42", 3);
         GlobalUnlock(mem);
         OpenClipboard(w);
         EmptyClipboard();
         SetClipboardData(CF_TEXT, mem);
         CloseClipboard();
     }},
};

class RaisingDesktop : public CalcFixture {
  protected:
    void SetUp() override {
        CalcFixture::SetUp();
        SetScreen(&raising);
    }
    void TearDown() override {
        SetScreen(&screen_);
        std::feclearexcept(FE_ALL_EXCEPT);
        std::fesetround(FE_TONEAREST);
        CalcFixture::TearDown();
    }
    RaisingScreen raising;
};

class ScreenSeam : public RaisingDesktop, public ::testing::WithParamInterface<SeamCase> {};

} // namespace

TEST_P(ScreenSeam, CallerKeepsItsFlagsAndRounding) {
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fesetround(FE_TOWARDZERO);
    volatile double one = 1, zero = 0;
    volatile double inf = one / zero; // the caller's own division by zero
    (void)inf;
    GetParam().call(hwnd);
    EXPECT_GT(raising.calls, 0) << "the screen was not called";
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), FE_DIVBYZERO);
    EXPECT_EQ(std::fegetround(), FE_TOWARDZERO);
}

INSTANTIATE_TEST_SUITE_P(EveryEntry, ScreenSeam, ::testing::ValuesIn(kSeamCases),
                         [](const auto& each) { return std::string(each.param.name); });

// The Base dialog on such a desktop: its window is shown and drawn between
// the dialog's start and the person's choice.
TEST_F(RaisingDesktop, BaseDialogShowsXInTheNewBase) {
    for (int code : {50, 53, 53, 13, 17}) // 2 5 5 ENTER ctrl
        Command(code);
    std::string shown;
    raising.inputs.push_back([] { ClickControl(GetDlgItem(FrontWindow(), 210)); });
    raising.inputs.push_back([&] {
        shown = Text(304);
        ClickControl(GetDlgItem(FrontWindow(), IDOK));
    });
    Command(111); // ctrl ÷: the Base dialog
    EXPECT_EQ(shown, " FF");
    EXPECT_EQ(Text(304), " FF");
    Command(13);
    EXPECT_EQ(State.Stack[0], 255.0L);
    EXPECT_EQ(State.Stack[1], 255.0L);
}
