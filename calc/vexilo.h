// The main window: program entry, VEXILOPROC, indicators.
#pragma once

#include "calc/state.h"

// The calculator's module (its resources), registered on first use.
HINSTANCE VexiloInstance();

// Program entry: sets up the platform, creates the main window from template
// IDD_MAIN and runs the message loop. Returns the quit message's wParam.
int VexiloMain(HINSTANCE instance, HINSTANCE prevInstance, const char* cmdLine, int cmdShow);

// The start-up steps before the message loop: the 3-D registration, the
// floating-point traps, the window class (once per process) and the main
// window from template IDD_MAIN. Returns the main window.
HWND CreateMainWindow(HINSTANCE instance, HINSTANCE prevInstance);

// The main window procedure.
LRESULT VEXILOPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The main window, or nullptr before it exists and after it is destroyed.
HWND MainWindow();

// Closes the calculator as a person closes it (the close button, the
// system menu, off): the state is saved first, and when that fails a box
// names the file and why, for the person to close anyway or to stay open.
// A close asked from outside (a signal, the end of the session or of a
// script's input) does not ask: the window goes, and WM_DESTROY saves.
// Returns whether the window was destroyed.
bool CloseCalculator(HWND hwnd);
// Saves the state file, then the tape file beside it (once the tape holds
// steps). Returns false when either was left as it stood, with the file
// and the reason in *problem (when given); the state's failure comes first,
// and a tape is not kept without the state it leads to.
struct ProfileProblem;
bool SaveSession(const CalcState* state, ProfileProblem* problem);

// Indicators: each reads its status word and sets its control.
void ShowBaseIndicator(HWND hwnd);
void ShowAngleIndicator(HWND hwnd);
void ShowModeIndicator(HWND hwnd);

// The whole record on the main window, as the calculator itself would show
// it after the keys that made it (after an undo or redo): the display line,
// the last-key line (lastKey: the record keeps that line only for the state
// file), the indicators, a program's input prompt, and every label lit or
// dimmed as the status words say: the secondary labels in the ctrl layer,
// "A" to "F" in hexadecimal base, "A" to "Z" while a label is awaited, and
// every letter label with i and (i) while a register is awaited.
void ShowRecord(HWND hwnd, const char* lastKey);

// Enables or disables every control with an identifier from first to last.
void EnableControlRange(HWND hwnd, int first, int last, BOOL enable);
