// Requests from outside to end the program on Windows: the console's Ctrl+C
// and Ctrl+Break, its close button, logoff and shutdown (for a program
// started from a console), and the session's end, which the Win32 screen
// hands over with RequestQuit (WM_QUERYENDSESSION). The console's handler
// runs on a thread of its own: it records the request and sets an event that
// the screen's wait watches (QuitRequestEvent). QuitRequestFd has no pipe to
// give here and returns -1.
#include "platform/signals.h"

#include "platform/screen.h"
#include "platform/signals_windows.h"
#include "platform/win32/native_system.h"
#include "platform/window_object.h"

#include <atomic>

namespace {

std::atomic<bool> g_requested{false};
std::atomic<bool> g_installed{false};
bool g_ending = false;    // a request was served, or the input ended
void* g_served = nullptr; // set once a request was served

void OnConsole(bool last) {
    RequestQuit();
    // The process ends when the handler returns: the main thread gets the
    // time to close its windows and save (the system waits some seconds).
    if (last)
        w32::WaitEvent(g_served, 4000);
}

} // namespace

void* QuitRequestEvent() {
    static void* event = w32::NewEvent();
    return event;
}

void QuitServed() {
    w32::SetEvent(g_served);
}

void InstallQuitSignals() {
    if (g_installed.exchange(true))
        return;
    QuitRequestEvent();
    g_served = w32::NewEvent();
    w32::OnConsoleEvents(OnConsole);
}

int QuitRequestFd() {
    return -1;
}

void RequestQuit() {
    g_requested = true;
    w32::SetEvent(QuitRequestEvent());
}

bool ServeQuitRequest() {
    if (!g_requested.exchange(false))
        return false;
    w32::ResetEvent(QuitRequestEvent());
    g_ending = true;
    for (HWND w : TopLevelWindows())
        if (w->owner == nullptr)
            PostMessage(w, WM_CLOSE, 0, 0);
    return true;
}

void NoteEndOfInput() {
    g_ending = true;
}

bool QuitRequested() {
    return g_requested || g_ending;
}

void ForgetQuitRequests() {
    g_ending = false;
}
