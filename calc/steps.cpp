// Steps: the frame around the main window's messages, the undo and redo
// histories, the Edit menu's Undo and Redo, the watchers.
#include "calc/steps.h"

#include "calc/entry.h"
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
    // The step that left this record left a prefix waiting for the key that
    // completes it: the next step is part of it.
    bool prefixWaits;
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
// The last step left a prefix waiting: the next step joins it, and the
// record before the prefix (the last of g_undo) is the step's start.
bool g_prefixWaits = false;

// The step being made: its record is filled while the outermost frame
// began and stays with no program running.
StepRecord g_step;
bool g_recording = false;

bool Recording() {
    return g_depth > 0 && g_recording && State.Status[S_RUNNING] != 1;
}

// x as the next operation reads it: the number being typed, or x.
Real OperandNow() {
    return State.Status[S_NEWNUM] == 0 ? DisplayValue(State.Display, State.Status) : State.Stack[0];
}

// What waits for the key that completes it: the ctrl layer, the hyp and
// cmplx prefixes, a store or recall with its operator and view, a label.
struct Waiting {
    Word ctrl, hyp, cmplx, sto, rcl, regOp, view;
    bool label;
    bool operator==(const Waiting&) const = default;
    bool Any() const { return ctrl || hyp || cmplx || sto || rcl || label; }
};

Waiting WaitingIn(const CalcState& s) {
    const Word* w = s.Status;
    return Waiting{w[S_CTRL], w[S_HYP],   w[S_CMPLX], w[S_STO],
                   w[S_RCL],  w[S_REGOP], w[S_VIEW],  w[S_LABEL] == 1};
}

// Whether a step that went from the record `before` to the record now left
// a prefix waiting: something waits now that did not wait so before (the
// ctrl layer; cmplx after ctrl; the operator after sto). A key that only
// leaves the same prefix waiting (a digit after cmplx) completes no prefix
// of its own.
bool LeavesPrefix(const CalcState& before) {
    const Waiting now = WaitingIn(State);
    return now.Any() && !(now == WaitingIn(before));
}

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
    s->prefixWaits = g_prefixWaits;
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
    g_prefixWaits = s.prefixWaits;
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
    if (g_depth++ != 0 || !IsWindow(main))
        return;
    Take(main, &g_before);
    g_step = StepRecord{};
    std::memcpy(&g_step.before, &State, sizeof State);
    g_recording = State.Status[S_RUNNING] != 1;
}

// The menu's items change with the steps here, and where a program run or a
// dialog begins inside a step (RunProgram, RunModalDialog); a run or a
// dialog ends inside its step.
void StepEnds(HWND main) {
    if (g_depth > 0)
        --g_depth;
    if (g_depth > 0 || !IsWindow(main))
        return;
    std::memcpy(&g_step.after, &State, sizeof State);
    if (!g_recording)
        g_step = StepRecord{}; // a frame that a program run began: nothing to tell of it
    g_recording = false;
    if (SameRecord(g_before)) {
        ShowStepItems(main);
        if (g_step.Acted())
            Tell(main, StepKind::Unchanged);
        return;
    }
    g_redo.clear();
    const bool leaves = LeavesPrefix(g_before.state);
    if (g_prefixWaits && !g_undo.empty()) {
        // The step completes (or carries on) the prefix before it: one step
        // with it, from the record before the prefix. One that took the
        // calculator back there (ctrl twice) leaves no step at all.
        if (SameRecord(g_undo.back())) {
            g_undo.pop_back();
            g_prefixWaits = false;
            ShowStepItems(main);
            Tell(main, StepKind::Dropped);
            return;
        }
        g_prefixWaits = leaves;
        ShowStepItems(main);
        Tell(main, StepKind::Joined);
        return;
    }
    g_undo.push_back(g_before);
    if (g_undo.size() > kKeptSteps)
        g_undo.pop_front();
    g_prefixWaits = leaves;
    ShowStepItems(main);
    Tell(main, StepKind::Changed);
}

void ForgetSteps() {
    g_undo.clear();
    g_redo.clear();
    g_prefixWaits = false;
    g_shown = ShownItems{};
}

bool UndoAvailable() {
    return !g_undo.empty() && StepsAllowed();
}

bool RedoAvailable() {
    return !g_redo.empty() && StepsAllowed();
}

// Undo and redo are no steps: what the frame around them recorded goes.
void ForgetRecord() {
    g_step = StepRecord{};
    std::memcpy(&g_step.before, &State, sizeof State);
}

bool UndoStep(HWND main) {
    if (!UndoAvailable() || !IsWindow(main))
        return false;
    Move(main, &g_undo, &g_redo);
    ForgetRecord();
    Tell(main, StepKind::Undone);
    return true;
}

bool RedoStep(HWND main) {
    if (!RedoAvailable() || !IsWindow(main))
        return false;
    Move(main, &g_redo, &g_undo);
    ForgetRecord();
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

const StepRecord& CurrentStep() {
    return g_step;
}

void StepCommand(int code) {
    if (Recording() && g_step.command == 0)
        g_step.command = code;
}

void StepKey(int code, StepLayer layer) {
    if (!Recording())
        return;
    g_step.key = true;
    g_step.keyCode = code;
    g_step.layer = layer;
}

void StepRegister(int index) {
    if (!Recording())
        return;
    g_step.registerDone = true;
    g_step.registerIndex = index;
    std::memcpy(g_step.registerStatus, State.Status, sizeof g_step.registerStatus);
}

void StepRun(char label) {
    if (!Recording())
        return;
    g_step.run = true;
    g_step.label = label;
}

void StepMessageBegins(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!Recording())
        return;
    StepMessage m;
    m.msg = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    if (msg == WM_USER + 5) {
        // Only texts (the Statistics dialog's label and value) are taken: a
        // small number is a stray identifier, not an address.
        auto label = static_cast<std::uintptr_t>(wParam);
        auto value = static_cast<std::uintptr_t>(lParam);
        if (label >= 0x10000 && value >= 0x10000) {
            m.label = reinterpret_cast<const char*>(label);
            m.value = reinterpret_cast<const char*>(value);
        }
    }
    m.xBefore = OperandNow();
    m.lastXBefore = State.Stack[4];
    g_step.messages.push_back(std::move(m));
}

void StepMessageEnds(UINT msg) {
    if (!Recording() || g_step.messages.empty())
        return;
    // The last message of its kind that has not ended (messages nest only
    // when one handler sends another).
    for (auto m = g_step.messages.rbegin(); m != g_step.messages.rend(); ++m) {
        if (m->msg != msg)
            continue;
        std::memcpy(m->displayAfter, State.Display, sizeof m->displayAfter);
        m->pendingResultAfter = Transactions.PendingResult;
        return;
    }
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
