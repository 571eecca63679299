// The window system's own behaviour that the calculator relies on.
#include "platform/win.h"
#include "platform/window_object.h"

#include <gtest/gtest.h>

TEST(WindowSystem, ClassRegisteredOnce) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "WindowSystemTestClass";
    EXPECT_NE(RegisterClass(&wc), 0);
    EXPECT_EQ(RegisterClass(&wc), 0);
    EXPECT_TRUE(ClassRegistered("windowsystemtestclass"));
}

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

TEST(WindowSystem, StaleHandlesAreHarmless) {
    EXPECT_FALSE(IsWindow(nullptr));
    EXPECT_EQ(SendMessage(nullptr, WM_USER, 0, 0), 0);
    EXPECT_FALSE(DestroyWindow(nullptr));
    char buf[4] = "abc";
    EXPECT_EQ(GetDlgItemText(nullptr, 1, buf, sizeof buf), 0u);
    EXPECT_STREQ(buf, "");
}
