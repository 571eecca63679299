// The window system's own behaviour that the calculator relies on.
#include "platform/resources.h"
#include "platform/screen.h"
#include "platform/win.h"
#include "platform/window_object.h"

#include <gtest/gtest.h>

#include <iterator>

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
