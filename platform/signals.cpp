#include "platform/signals.h"

#include "platform/screen.h"
#include "platform/window_object.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t g_requested = 0;
bool g_ending = false; // a request was served, or the input ended
int g_pipe[2] = {-1, -1};
bool g_installed = false;

void MakePipe() {
    if (g_pipe[0] >= 0)
        return;
    int fds[2];
    // Non-blocking, so the handler's write cannot hang on a full pipe and the draining read ends
    // once it is empty.
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
        g_pipe[0] = fds[0];
        g_pipe[1] = fds[1];
    }
}

void OnQuitSignal(int) {
    RequestQuit();
}

} // namespace

void InstallQuitSignals() {
    if (g_installed)
        return;
    g_installed = true;
    MakePipe();
    struct sigaction sa {};
    sa.sa_handler = OnQuitSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0; // no SA_RESTART: a blocked read ends with the signal
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &sa, nullptr);
    // A file-size limit (ulimit -f) makes a write fail, as a full disk
    // does, instead of ending the program: a save then says so and the
    // state file stays whole.
    ::signal(SIGXFSZ, SIG_IGN);
}

int QuitRequestFd() {
    MakePipe();
    return g_pipe[0];
}

void RequestQuit() {
    // A signal can land between a failed call and its caller's errno check.
    int saved = errno;
    g_requested = 1;
    if (g_pipe[1] >= 0) {
        char b = 1;
        // A full pipe already says that a request is pending.
        [[maybe_unused]] ssize_t n = ::write(g_pipe[1], &b, 1);
    }
    errno = saved;
}

bool ServeQuitRequest() {
    if (!g_requested)
        return false;
    g_requested = 0;
    g_ending = true;
    if (g_pipe[0] >= 0) {
        char buf[64];
        while (::read(g_pipe[0], buf, sizeof buf) > 0) {
        }
    }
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
