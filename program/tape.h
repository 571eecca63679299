// The tape: what was done, one line a step, in the words of the program
// language, each line followed by the result it left in x as a comment. The
// tape is a program: saved as a text file and run with r/s from a clean
// start, it leaves the same x.
#pragma once

#include "calc/state.h"
#include "calc/steps.h"
#include "platform/filewrite.h"

#include <string>

// The whole tape as a program text, each line ended by a line feed: what
// the tape window shows, Copy copies and Save writes.
std::string TapeText();
// How many lines the tape holds.
int TapeLineCount();
// Changes whenever the tape's text changes, so that a window can tell when
// to show it again.
unsigned TapeGeneration();
// Empties the tape.
void ClearTape();
// Writes the tape as a program file, as every whole file is saved
// (platform/filewrite.h); false, with the reason, when it could not be
// written whole or was not to be replaced (the file then stays as it was).
SaveResult SaveTape(const char* path);

// ---------------------------------------------------------------------------
// The recorder: where the calculator tells the tape what happens
// ---------------------------------------------------------------------------

// The main window was created (its state read): a new tape begins, with
// the values and modes now in force.
void StartTape(HWND main);

// Around the command path (every key code, from the keyboard, the buttons,
// the menus and the interpreter's key commands) and around the main
// window's function messages WM_USER+0 to WM_USER+9. The outermost of them
// is one step; nothing is recorded while a program runs.
void TapeCommandBegins(HWND main, int code);
void TapeCommandEnds(HWND main, int code);
void TapeMessageBegins(HWND main, UINT msg, WPARAM wParam, LPARAM lParam);
void TapeMessageEnds(HWND main, UINT msg, WPARAM wParam, LPARAM lParam);

// What the command path chose for a key: the layer whose function runs.
enum class TapeLayer : unsigned char { Primary, Ctrl, Complex, Hyp, CtrlHyp };
void TapeKeyLayer(int code, TapeLayer layer);
// A register letter (0 to 25), the index register (26) or "(i)" (-2)
// completed a pending store, recall or view.
constexpr int kTapeIndirect = -2;
void TapeRegister(int index);
// A program run starts: from label L ("A" to "Z", "." to continue), or 0
// for r/s.
void TapeRun(char label);

// The tape's step watcher (calc/steps.h), which StartTape adds: a step that
// changed the record closes the step's lines; undo takes them off the tape
// and keeps them for redo.
void TapeStepWatcher(HWND main, StepKind kind);

// The first line of every tape.
constexpr const char* kTapeTitle = "program tape";
