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
#pragma once

#include "calc/state.h"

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
    Changed, // a step ended that changed the record
    Joined,  // a step ended that is part of the last one (it completes its prefix)
    Dropped, // such a step took the record back to before the last one: neither is a step
    Undone,  // the last step was undone
    Redone,  // an undone step was done again
    Running, // a program runs (at most 30 times a second)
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
