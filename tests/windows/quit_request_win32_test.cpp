// A request to end the program on Windows (platform/signals_win32.cpp): the
// console's Ctrl+C reaches the handler on its own thread, which sets the
// event the Win32 screen's wait watches; serving the request closes the main
// windows the normal way (WM_CLOSE), as the close button does.
#include "platform/memscreen.h"
#include "platform/resources.h"
#include "platform/signals.h"
#include "platform/signals_windows.h"
#include "platform/win.h"

#include <gtest/gtest.h>

// The few calls of kernel32 the test makes itself (<windows.h> and our
// platform/win.h share their names).
extern "C" __declspec(dllimport) int __stdcall AllocConsole();
extern "C" __declspec(dllimport) int __stdcall GenerateConsoleCtrlEvent(unsigned long event,
                                                                        unsigned long group);
extern "C" __declspec(dllimport) unsigned long __stdcall WaitForSingleObject(void* handle,
                                                                             unsigned long ms);

namespace {

const DialogTemplate kTemplates[] = {
    {1, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, 0, 120, 60, "Main", nullptr, 0, nullptr,
     0, nullptr, 0},
};
const ResourceTable kModule = {
    "QUITTEST", "Quit request test", kTemplates, 1, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0};

bool Closes(HWND main) {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        if (msg.message == WM_CLOSE && msg.hwnd == main)
            return true;
    return false;
}

TEST(QuitRequest, CtrlCInTheConsoleClosesTheMainWindows) {
    MemoryScreen screen;
    SetScreen(&screen);
    HWND main = CreateDialog(RegisterModule(&kModule), 1, nullptr, nullptr);
    ASSERT_TRUE(IsWindow(main));
    InstallQuitSignals();
    // Nothing is asked yet.
    EXPECT_FALSE(ServeQuitRequest());
    EXPECT_EQ(WaitForSingleObject(QuitRequestEvent(), 0), 258u); // WAIT_TIMEOUT
    AllocConsole(); // (a console program under a test runner has one already)
    if (!GenerateConsoleCtrlEvent(0 /* CTRL_C_EVENT */, 0)) {
        DestroyWindow(main);
        SetScreen(nullptr);
        GTEST_SKIP() << "no console to press Ctrl+C in";
    }
    // The handler runs on the console's thread of its own: the event is set.
    EXPECT_EQ(WaitForSingleObject(QuitRequestEvent(), 5000), 0u); // WAIT_OBJECT_0
    EXPECT_TRUE(ServeQuitRequest());
    EXPECT_EQ(WaitForSingleObject(QuitRequestEvent(), 0), 258u);
    EXPECT_TRUE(Closes(main));
    DestroyWindow(main);
    SetScreen(nullptr);
}

TEST(QuitRequest, TheSessionsEndIsARequestToo) {
    MemoryScreen screen;
    SetScreen(&screen);
    HWND main = CreateDialog(RegisterModule(&kModule), 1, nullptr, nullptr);
    ASSERT_TRUE(IsWindow(main));
    RequestQuit();
    EXPECT_EQ(WaitForSingleObject(QuitRequestEvent(), 0), 0u);
    EXPECT_TRUE(ServeQuitRequest());
    EXPECT_FALSE(ServeQuitRequest()); // once
    EXPECT_TRUE(Closes(main));
    DestroyWindow(main);
    SetScreen(nullptr);
}

} // namespace
