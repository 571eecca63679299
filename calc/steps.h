// Steps: what one action of the person did to the calculator, as a whole.
//
// A step is everything that one message from outside the calculator does:
// a key, a menu command, a paste, a dialog that ended with OK (the dialog's
// transaction runs inside the message that opened it), a whole program run
// (the run dispatches its messages inside the r/s that started it).
// VEXILOPROC opens a frame around each message that can change the record;
// the outermost frame is the step. A step that left the record as it was is
// no step. A prefix, and every state that waits for the next key (the ctrl
// layer, hyp, cmplx, a store or recall waiting for its register, xeq or gto
// waiting for a label), is part of the step that completes it: ctrl, cmplx,
// sin is one step, and undo goes back to before the ctrl.
//
// Undo takes the calculator back to the record as it was before the last
// step; redo goes forward again. What goes back is the record CalcState (but
// for S_MENUSKIP and the module instance, which belong to the window's
// present), the registers of the dialog transactions (the random-number
// generator among them), where the interpreter stands in the held text, and
// the last-key line. Undo and redo are no steps themselves. The stack window
// and the tape watch the steps.
//
// Each step is also one record of what was done (StepRecord): the record
// before it and after it, and what the command path and the function
// messages told on the way. They fill it; the watchers only read it.
#pragma once

#include "calc/state.h"

#include <string>
#include <vector>

// The layer whose function a key ran.
enum class StepLayer : unsigned char { Primary, Ctrl, Complex, Hyp, CtrlHyp };

// A register operand that completed a store, recall or view: a letter
// register (0 to 25), the index register (26), or "(i)".
constexpr int kStepIndirect = -2;

// One function message WM_USER+0 to WM_USER+9 that the step sent the main
// window (from a dialog, or a menu command).
struct StepMessage {
    UINT msg = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    // The Statistics dialog's choice (WM_USER+5): its label and value.
    std::string label, value;
    // x as the next operation reads it and last x, as the message found them.
    Real xBefore = 0;
    Real lastXBefore = 0;
    // The display line and the probability transaction's pending result as
    // the message left them (a choice that failed shows its message).
    char displayAfter[kDisplaySize] = {};
    Real pendingResultAfter = 0;
};

// What one step did.
struct StepRecord {
    CalcState before{}; // the record as the step found it
    CalcState after{};  // ... and as it left it
    int command = 0;    // the code of the command path (a key, a menu command), 0 for none
    // The key whose function ran, in its layer.
    bool key = false;
    int keyCode = 0;
    StepLayer layer = StepLayer::Primary;
    // A register operand completed a pending store, recall or view, with the
    // status words as they stood then.
    bool registerDone = false;
    int registerIndex = 0;
    Word registerStatus[kStatusWords] = {};
    // A program run: from label L ("A" to "Z", "." to continue), or 0 for r/s.
    bool run = false;
    char label = 0;
    std::vector<StepMessage> messages;

    // Whether anything was done at all (a key that was only pressed down is
    // nothing yet).
    bool Acted() const { return command != 0 || key || registerDone || run || !messages.empty(); }
};

// The step being made, or the one that ended last: what a watcher reads.
const StepRecord& CurrentStep();

// What the command path and the main window tell the step. Nothing is
// recorded while a program runs (its lines belong to the run), nor outside
// a step.
void StepCommand(int code);
void StepKey(int code, StepLayer layer);
void StepRegister(int index);
void StepRun(char label);
void StepMessageBegins(UINT msg, WPARAM wParam, LPARAM lParam);
void StepMessageEnds(UINT msg);

// The frame around one message of VEXILOPROC.
void StepBegins(HWND main);
void StepEnds(HWND main);

// A new main window starts with no steps to undo or redo.
void ForgetSteps();

// Whether a step can be undone or redone now: not while a program runs or a
// dialog is open.
bool UndoAvailable();
bool RedoAvailable();
// Undo and redo (Edit menu, Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z). Return
// whether they took the calculator to another state.
bool UndoStep(HWND main);
bool RedoStep(HWND main);
// The commands of the steps (CMD_UNDO, CMD_REDO): true when code was one.
bool OnStepCommand(HWND main, int code);
// Greys or enables the Edit menu's Undo and Redo as UndoAvailable and
// RedoAvailable say now; touches the menu only when that changed.
void ShowStepItems(HWND main);

// What a watcher is told.
enum class StepKind {
    Changed,   // a step ended that changed the record
    Joined,    // a step ended that is part of the last one (it completes its prefix)
    Dropped,   // such a step took the record back to before the last one: neither is a step
    Undone,    // the last step was undone
    Redone,    // an undone step was done again
    Running,   // a program runs (at most 30 times a second)
    Unchanged, // a step ended that did something but left the record as it was (copy, help)
};
using StepWatcher = void (*)(HWND main, StepKind kind);
// Adds a watcher (once per function; adding it again changes nothing).
void WatchSteps(StepWatcher watcher);
// Removes a watcher.
void UnwatchSteps(StepWatcher watcher);

// A running program calls this after each line: the watchers are told
// StepKind::Running at most 30 times a second. With nobody watching it
// costs a counter; the clock is read only every so many lines.
void StepRunning(HWND main);
