// Steps: the frame around the main window's messages, the undo and redo
// histories, the Edit menu's Undo and Redo, the watchers.
#include "calc/steps.h"

#include "calc/keyboard.h"
#include "calc/vexilo.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <type_traits>
#include <vector>

namespace {

// What undo and redo put back (calc/steps.h says why each part).
struct Snapshot {
    CalcState state;
    TransactionRegisters transactions;
    InterpreterPosition interpreter;
    char lastKey[kLastKeySize];
};
// Taken and put back byte for byte, so that what comes back is exactly
// what was there, the unused bytes of the extended reals included.
static_assert(std::is_trivially_copyable_v<CalcState>);
static_assert(std::is_trivially_copyable_v<TransactionRegisters>);
static_assert(std::is_trivially_copyable_v<InterpreterPosition>);

// The steps kept for undo: the oldest goes when one more comes.
constexpr std::size_t kKeptSteps = 1000;
// The bytes of an extended real that hold its value; the rest of its
// storage is filler that an assignment may leave as it was.
constexpr std::size_t kRealBytes = 10;

int g_depth = 0;
Snapshot g_before; // the record when the outermost frame began
std::deque<Snapshot> g_undo;
std::deque<Snapshot> g_redo;
std::vector<StepWatcher> g_watchers;

// What the Edit menu shows, so that it is touched only when that changes.
struct ShownItems {
    HMENU menu = nullptr;
    bool undo = false;
    bool redo = false;
};
ShownItems g_shown;

void Tell(HWND main, StepKind kind) {
    // A watcher may add or remove watchers: tell a copy.
    std::vector<StepWatcher> watchers = g_watchers;
    for (StepWatcher w : watchers)
        w(main, kind);
}

void Take(HWND main, Snapshot* s) {
    std::memcpy(&s->state, &State, sizeof State);
    std::memcpy(&s->transactions, &Transactions, sizeof Transactions);
    std::memcpy(&s->interpreter, &Interpreter, sizeof Interpreter);
    s->lastKey[0] = '\0';
    GetDlgItemText(main, IDC_LASTKEY, s->lastKey, kLastKeySize);
}

void PutBack(HWND main, const Snapshot& s) {
    const Word menuSkip = State.Status[S_MENUSKIP];
    const HINSTANCE instance = State.Instance;
    std::memcpy(&State, &s.state, sizeof State);
    State.Status[S_MENUSKIP] = menuSkip;
    State.Instance = instance;
    std::memcpy(&Transactions, &s.transactions, sizeof Transactions);
    std::memcpy(&Interpreter, &s.interpreter, sizeof Interpreter);
    // A key held down now was decided for the record that is gone: its
    // release must not act on this one.
    ForgetKeyPresses(main);
    ShowRecord(main, s.lastKey);
}

bool SameReals(const Real* a, const Real* b, int n) {
    for (int i = 0; i < n; ++i)
        if (std::memcmp(&a[i], &b[i], kRealBytes) != 0)
            return false;
    return true;
}

// Whether the record is as it was, the menu's key skip and the module
// instance aside (neither is anything the person did).
bool SameRecord(const Snapshot& before) {
    const CalcState& a = before.state;
    const CalcState& b = State;
    for (int i = 0; i < kStatusWords; ++i)
        if (i != S_MENUSKIP && a.Status[i] != b.Status[i])
            return false;
    const TransactionRegisters& t = before.transactions;
    const TransactionRegisters& u = Transactions;
    return std::memcmp(a.ProgramFlags, b.ProgramFlags, sizeof a.ProgramFlags) == 0 &&
           std::memcmp(a.Display, b.Display, sizeof a.Display) == 0 &&
           std::memcmp(a.LastKey, b.LastKey, sizeof a.LastKey) == 0 &&
           std::memcmp(a.KeyEcho, b.KeyEcho, sizeof a.KeyEcho) == 0 &&
           SameReals(a.Stack, b.Stack, 5) && SameReals(a.Variables, b.Variables, kVariables) &&
           SameReals(a.Stat, b.Stat, kStatSums) && SameReals(&t.SavedX, &u.SavedX, 1) &&
           SameReals(&t.PendingY, &u.PendingY, 1) &&
           SameReals(&t.PendingResult, &u.PendingResult, 1) && t.Generator == u.Generator &&
           t.ConvertLabel == u.ConvertLabel && t.ProbabilityLabel == u.ProbabilityLabel &&
           t.PartsLabel == u.PartsLabel;
}

// Undo and redo inside a frame (the Ctrl+Z chord arrives inside its key's
// release): the frame begins again from the record they put back, so that
// it does not take them for a step.
void BeginAgain(HWND main) {
    if (g_depth > 0)
        Take(main, &g_before);
}

// Moves the calculator from the record now to the last one of from; the
// record now goes onto to.
void Move(HWND main, std::deque<Snapshot>* from, std::deque<Snapshot>* to) {
    to->emplace_back();
    Take(main, &to->back());
    PutBack(main, from->back());
    from->pop_back();
    BeginAgain(main);
    ShowStepItems(main);
}

bool StepsAllowed() {
    return State.Status[S_RUNNING] != 1 && MainItems.DialogProc == nullptr;
}

} // namespace

void StepBegins(HWND main) {
    if (g_depth++ == 0 && IsWindow(main))
        Take(main, &g_before);
}

// The menu's items change with the steps here, and where a program run or a
// dialog begins inside a step (RunProgram, RunModalDialog); a run or a
// dialog ends inside its step.
void StepEnds(HWND main) {
    if (g_depth > 0)
        --g_depth;
    if (g_depth > 0 || !IsWindow(main))
        return;
    if (SameRecord(g_before)) {
        ShowStepItems(main);
        return;
    }
    g_undo.push_back(g_before);
    if (g_undo.size() > kKeptSteps)
        g_undo.pop_front();
    g_redo.clear();
    ShowStepItems(main);
    Tell(main, StepKind::Changed);
}

void ForgetSteps() {
    g_undo.clear();
    g_redo.clear();
    g_shown = ShownItems{};
}

bool UndoAvailable() {
    return !g_undo.empty() && StepsAllowed();
}

bool RedoAvailable() {
    return !g_redo.empty() && StepsAllowed();
}

bool UndoStep(HWND main) {
    if (!UndoAvailable() || !IsWindow(main))
        return false;
    Move(main, &g_undo, &g_redo);
    Tell(main, StepKind::Undone);
    return true;
}

bool RedoStep(HWND main) {
    if (!RedoAvailable() || !IsWindow(main))
        return false;
    Move(main, &g_redo, &g_undo);
    Tell(main, StepKind::Redone);
    return true;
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

void ShowStepItems(HWND main) {
    HMENU menu = IsWindow(main) ? GetMenu(main) : nullptr;
    if (!menu)
        return;
    const bool undo = UndoAvailable();
    const bool redo = RedoAvailable();
    if (menu == g_shown.menu && undo == g_shown.undo && redo == g_shown.redo)
        return;
    EnableMenuItem(menu, CMD_UNDO, MF_BYCOMMAND | (undo ? MF_ENABLED : MF_GRAYED));
    EnableMenuItem(menu, CMD_REDO, MF_BYCOMMAND | (redo ? MF_ENABLED : MF_GRAYED));
    g_shown = ShownItems{menu, undo, redo};
}

void WatchSteps(StepWatcher watcher) {
    if (std::find(g_watchers.begin(), g_watchers.end(), watcher) == g_watchers.end())
        g_watchers.push_back(watcher);
}

void UnwatchSteps(StepWatcher watcher) {
    g_watchers.erase(std::remove(g_watchers.begin(), g_watchers.end(), watcher), g_watchers.end());
}
