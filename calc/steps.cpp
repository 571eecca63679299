// Steps: the frame around the main window's messages, the watchers.
#include "calc/steps.h"

#include <algorithm>
#include <vector>

namespace {

int g_depth = 0;
std::vector<StepWatcher> g_watchers;

void Tell(HWND main, StepKind kind) {
    // A watcher may add or remove watchers: tell a copy.
    std::vector<StepWatcher> watchers = g_watchers;
    for (StepWatcher w : watchers)
        w(main, kind);
}

} // namespace

void StepBegins(HWND) {
    ++g_depth;
}

void StepEnds(HWND main) {
    if (--g_depth > 0)
        return;
    g_depth = 0;
    if (IsWindow(main))
        Tell(main, StepKind::Changed);
}

bool UndoAvailable() {
    return false;
}

bool RedoAvailable() {
    return false;
}

bool UndoStep(HWND) {
    return false;
}

bool RedoStep(HWND) {
    return false;
}

bool OnStepCommand(HWND main, int code) {
    if (code == CMD_UNDO) {
        UndoStep(main);
        return true;
    }
    if (code == CMD_REDO) {
        RedoStep(main);
        return true;
    }
    return false;
}

void WatchSteps(StepWatcher watcher) {
    if (std::find(g_watchers.begin(), g_watchers.end(), watcher) == g_watchers.end())
        g_watchers.push_back(watcher);
}

void UnwatchSteps(StepWatcher watcher) {
    g_watchers.erase(std::remove(g_watchers.begin(), g_watchers.end(), watcher), g_watchers.end());
}

namespace {

// The clock is read once every kLinesPerLook lines: a program's lines take
// well under a microsecond each, so the watchers still hear of it within
// a few milliseconds of their time.
constexpr unsigned kLinesPerLook = 32;
constexpr DWORD kRunningIntervalMs = 1000 / 30 + 1;
unsigned g_runningLines = 0;
DWORD g_lastRunningTell = 0;

} // namespace

void StepRunning(HWND main) {
    if (g_watchers.empty() || ++g_runningLines % kLinesPerLook != 0)
        return;
    DWORD now = GetTickCount();
    if (now - g_lastRunningTell < kRunningIntervalMs)
        return;
    g_lastRunningTell = now;
    if (IsWindow(main))
        Tell(main, StepKind::Running);
}
