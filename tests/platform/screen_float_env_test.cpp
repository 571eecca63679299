// A screen's own work never reaches the floating-point environment of the
// window system's callers: whatever the screen raises or changes while the
// window system calls it is undone when the call returns.
#include "tests/platform/raising_screen.h"

#include "platform/clipboard.h"
#include "platform/commdlg.h"
#include "platform/resources.h"
#include "platform/system_profile.h"
#include "platform/winhelp.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>

namespace {

// A window of a module of the test's own, with a text and a button, and a
// second template for a dialog made and destroyed.
const DialogItemTemplate kWindowItems[] = {
    {kStaticClass, " 0", 304, WS_CHILD | WS_VISIBLE, 8, 8, 80, 10},
    {kButtonClass, "Button", 80, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 8, 24, 40, 14},
};
const DialogItemTemplate kDialogItems[] = {
    {kButtonClass, "OK", IDOK, WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 8, 8, 40, 14},
};
const DialogTemplate kTemplates[] = {
    {1, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, 0, 120, 60, "Seam", nullptr, 0, nullptr,
     0, kWindowItems, 2},
    {2, WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 60, 30, "Made", nullptr, 0, nullptr, 0,
     kDialogItems, 1},
};
const ResourceTable kModule = {
    "SEAMTEST", "Screen seam test", kTemplates, 2, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0};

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
         HWND dlg = CreateDialog(RegisterModule(&kModule), 2, w, nullptr);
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
    {"clipboard_text_of_another_program",
     [](HWND w) {
         ClipboardOfferedFromOutside(true);
         char text[8];
         OpenClipboard(w);
         GetClipboardText(text, sizeof text);
         CloseClipboard();
         ClipboardOfferedFromOutside(false);
     }},
    {"decimal_separator",
     [](HWND) {
         char separator[2];
         GetProfileString("intl", "sDecimal", ".", separator, sizeof separator);
     }},
};

// A window of its own, made on a plain screen, which the raising screen then
// takes over: every call of the raising screen is the test's.
class ScreenSeam : public ::testing::TestWithParam<SeamCase> {
  protected:
    void SetUp() override {
        SetScreen(&plain);
        hwnd = CreateDialog(RegisterModule(&kModule), 1, nullptr, nullptr);
        ASSERT_NE(hwnd, nullptr);
        SetScreen(&raising);
    }
    void TearDown() override {
        SetScreen(&plain);
        if (IsWindow(hwnd))
            DestroyWindow(hwnd);
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
            ;
        SetScreen(nullptr);
        std::feclearexcept(FE_ALL_EXCEPT);
        std::fesetround(FE_TONEAREST);
    }
    MemoryScreen plain;
    RaisingScreen raising;
    HWND hwnd = nullptr;
};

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
