// The window system's own behaviour that the calculator relies on.
#include "platform/memscreen.h"
#include "platform/resources.h"
#include "platform/screen.h"
#include "platform/win.h"
#include "platform/window_object.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

// The second registration of the same name returns 0, and the lookup ignores case. The class is
// not unregistered here, so the name must be one that no other test registers.
TEST(WindowSystem, ClassRegisteredOnce) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "WindowSystemTestClass";
    EXPECT_NE(RegisterClass(&wc), 0);
    EXPECT_EQ(RegisterClass(&wc), 0);
    EXPECT_TRUE(ClassRegistered("windowsystemtestclass"));
}

// The quit message comes out after both posted ones, makes GetMessage return FALSE and carries the
// exit code 7 in wParam. Taking it here also leaves the queue empty for the tests that follow.
TEST(WindowSystem, PostedMessagesComeInOrderThenQuit) {
    PostMessage(nullptr, WM_USER + 1, 1, 0);
    PostMessage(nullptr, WM_USER + 2, 2, 0);
    PostQuitMessage(7);
    MSG m{};
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 1);
    ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, WM_USER + 2);
    EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(m.wParam, 7u);
}

// The key state changes when the message is taken from the queue, not when it is posted: after the
// post, Shift still reads as up. A negative value, the high bit set, means that the key is down.
TEST(WindowSystem, KeyStateFollowsRetrievedKeys) {
    PostMessage(nullptr, WM_KEYDOWN, VK_SHIFT, 0);
    MSG m{};
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    PostMessage(nullptr, WM_KEYUP, VK_SHIFT, 0);
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

// Calls on a null window report failure or 0, and GetDlgItemText also empties the buffer, so a
// caller never goes on with old text.
TEST(WindowSystem, StaleHandlesAreHarmless) {
    EXPECT_FALSE(IsWindow(nullptr));
    EXPECT_EQ(SendMessage(nullptr, WM_USER, 0, 0), 0);
    EXPECT_FALSE(DestroyWindow(nullptr));
    char buf[4] = "abc";
    EXPECT_EQ(GetDlgItemText(nullptr, 1, buf, sizeof buf), 0u);
    EXPECT_STREQ(buf, "");
}

// A window shown without activation (one that stands beside another) does
// not become the window in front, which takes the keys; one shown the
// ordinary way does; when it is the only one left, it is in front.
namespace {
const DialogItemTemplate kNoItems[] = {{"STATIC", "", 1, WS_CHILD | WS_VISIBLE, 0, 0, 10, 8}};
// There is no WS_VISIBLE in the style, so each window starts hidden and the way ShowWindow is
// called decides whether it is activated.
const DialogTemplate kFrontDialogs[] = {
    {1, WS_POPUP | WS_CAPTION, 0, 0, 40, 20, "one", nullptr, 0, nullptr, 8, kNoItems, 1},
};
const ResourceTable kFrontResources = {"FRONTTEST",   "front window tests",
                                       kFrontDialogs, std::size(kFrontDialogs),
                                       nullptr,       0,
                                       nullptr,       0,
                                       nullptr,       0,
                                       nullptr,       0};
} // namespace

TEST(WindowSystem, AWindowShownWithoutActivationIsNotTheWindowInFront) {
    HINSTANCE inst = RegisterModule(&kFrontResources);
    HWND main = CreateDialog(inst, 1, nullptr, nullptr);
    ShowWindow(main, SW_SHOW);
    ASSERT_EQ(FrontWindow(), main);
    // Owned by main, which is why it goes when main is destroyed further down.
    HWND beside = CreateDialog(inst, 1, main, nullptr);
    ShowWindow(beside, SW_SHOWNOACTIVATE);
    EXPECT_TRUE(IsWindowVisible(beside));
    EXPECT_EQ(FrontWindow(), main);
    EXPECT_TRUE(BringWindowToTop(beside));
    EXPECT_EQ(FrontWindow(), main) << "brought forward, not activated";
    // This one has no owner and is shown with SW_SHOW, so it takes the front from main.
    HWND other = CreateDialog(inst, 1, nullptr, nullptr);
    ShowWindow(other, SW_SHOW);
    EXPECT_EQ(FrontWindow(), other);
    DestroyWindow(other);
    DestroyWindow(main); // takes the window it owns with it
    EXPECT_FALSE(IsWindow(beside));
    // Both earlier windows and the owned one are gone by now, so this window is in front although
    // it is shown without activation.
    HWND alone = CreateDialog(inst, 1, nullptr, nullptr);
    ShowWindow(alone, SW_SHOWNOACTIVATE);
    EXPECT_EQ(FrontWindow(), alone) << "the only window there is";
    DestroyWindow(alone);
    ReleaseDestroyedWindows();
}

// A control is found by its identifier; of two with the same identifier,
// the first. A child dialog (an installer's, identifier 0) that is
// destroyed is found no more, and one made after it takes its place.
namespace {
const DialogItemTemplate kSameIds[] = {
    {"STATIC", "first five", 5, WS_CHILD | WS_VISIBLE, 0, 0, 10, 8},
    {"STATIC", "seven", 7, WS_CHILD | WS_VISIBLE, 0, 10, 10, 8},
    {"STATIC", "second five", 5, WS_CHILD | WS_VISIBLE, 0, 20, 10, 8},
};
const DialogTemplate kLookupDialogs[] = {
    {1, WS_POPUP | WS_CAPTION, 0, 0, 40, 40, "parent", nullptr, 0, nullptr, 8, kSameIds, 3},
    {2, WS_CHILD, 0, 0, 20, 20, "child", nullptr, 0, nullptr, 8, kSameIds, 1},
};
const ResourceTable kLookupResources = {"LOOKUPTEST",   "child look-up tests",
                                        kLookupDialogs, std::size(kLookupDialogs),
                                        nullptr,        0,
                                        nullptr,        0,
                                        nullptr,        0,
                                        nullptr,        0};

std::string TextOf(HWND w) {
    char buf[32] = "";
    GetWindowText(w, buf, sizeof buf);
    return buf;
}
} // namespace

TEST(WindowSystem, ChildrenAreFoundByTheirIdentifier) {
    HINSTANCE inst = RegisterModule(&kLookupResources);
    HWND dlg = CreateDialog(inst, 1, nullptr, nullptr);
    ASSERT_TRUE(IsWindow(dlg));
    EXPECT_EQ(TextOf(GetDlgItem(dlg, 5)), "first five");
    EXPECT_EQ(TextOf(GetDlgItem(dlg, 7)), "seven");
    EXPECT_EQ(GetDlgItem(dlg, 6), nullptr);
    EXPECT_EQ(GetDlgItem(GetDlgItem(dlg, 7), 7), nullptr) << "a control has no children";

    HWND first = CreateDialog(inst, 2, dlg, nullptr);
    HWND second = CreateDialog(inst, 2, dlg, nullptr);
    ASSERT_TRUE(IsWindow(first) && IsWindow(second));
    EXPECT_EQ(GetDlgItem(dlg, 0), first);
    EXPECT_EQ(TextOf(GetDlgItem(first, 5)), "first five");
    DestroyWindow(first);
    EXPECT_EQ(GetDlgItem(dlg, 0), second);
    HWND third = CreateDialog(inst, 2, dlg, nullptr);
    DestroyWindow(second);
    EXPECT_EQ(GetDlgItem(dlg, 0), third);
    DestroyWindow(third);
    EXPECT_EQ(GetDlgItem(dlg, 0), nullptr);
    EXPECT_EQ(TextOf(GetDlgItem(dlg, 5)), "first five");

    DestroyWindow(dlg);
    EXPECT_EQ(GetDlgItem(dlg, 5), nullptr);
    ReleaseDestroyedWindows();
}

// A handler of a message that looks for input in a loop of its own (as a
// running program does) is a busy loop to the screen: it hears of it at the
// first look, and again when that handler returns; a look from outside any
// handler is none. Meanwhile a screen may take text changes for later.
namespace {
class PacingScreen : public MemoryScreen {
  public:
    void BusyLoop(bool running) override { loops.push_back(running); }
    bool ShowsChangeLater(HWND, WindowChange what) override {
        return deferText && what == WindowChange::Text;
    }
    void WindowChanged(HWND, WindowChange what) override {
        if (what == WindowChange::Text)
            ++textsShown;
    }
    std::vector<bool> loops;
    bool deferText = false;
    int textsShown = 0;
};

PacingScreen* g_pacing = nullptr;

LRESULT LoopingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_USER)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    const std::size_t before = g_pacing->loops.size();
    MSG m;
    for (int line = 0; line < 3; ++line) {
        SetWindowText(hwnd, std::to_string(line).c_str());
        while (PeekMessage(&m, hwnd, 0, 0, PM_REMOVE))
            DispatchMessage(&m);
        // A message sent meanwhile returns to this handler: the loop goes on.
        SendMessage(hwnd, WM_NULL, 0, 0);
    }
    EXPECT_EQ(g_pacing->loops.size(), before + 1) << "heard once, at the first look";
    EXPECT_TRUE(g_pacing->loops.back());
    return 0;
}

const DialogTemplate kLoopDialogs[] = {
    {1, WS_POPUP | WS_CAPTION, 0, 0, 40, 20, "loop", "LoopTestClass", 0, nullptr, 8, nullptr, 0},
};
const ResourceTable kLoopResources = {"LOOPTEST",   "busy loop tests",
                                      kLoopDialogs, std::size(kLoopDialogs),
                                      nullptr,      0,
                                      nullptr,      0,
                                      nullptr,      0,
                                      nullptr,      0};
} // namespace

TEST(WindowSystem, AHandlerThatLooksForInputIsABusyLoopUntilItReturns) {
    PacingScreen screen;
    g_pacing = &screen;
    SetScreen(&screen);
    WNDCLASS wc{};
    wc.lpfnWndProc = LoopingProc;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.lpszClassName = "LoopTestClass";
    RegisterClass(&wc);
    HWND w = CreateDialog(RegisterModule(&kLoopResources), 1, nullptr, nullptr);
    ASSERT_TRUE(IsWindow(w));

    MSG m;
    PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE);
    EXPECT_TRUE(screen.loops.empty()) << "a look from outside any handler";

    screen.deferText = true;
    SendMessage(w, WM_USER, 0, 0);
    EXPECT_EQ(screen.loops, (std::vector<bool>{true, false}));
    EXPECT_EQ(screen.textsShown, 0) << "the screen took the texts for later";
    char text[8];
    GetWindowText(w, text, sizeof text);
    EXPECT_STREQ(text, "2") << "the record changed all the same";

    screen.deferText = false;
    SendMessage(w, WM_USER, 0, 0);
    EXPECT_EQ(screen.loops, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(screen.textsShown, 3);

    DestroyWindow(w);
    ReleaseDestroyedWindows();
    SetScreen(nullptr);
    g_pacing = nullptr;
}
