// Keystroke programs: the held program text, loading, the interpreter.
#pragma once

#include "calc/state.h"

// Whether a program text is held.
bool ProgramHeld();
// Releases the held program text (if any).
void ReleaseProgram();
// Chooses (when none is held) or re-reads (when the file changed) the program
// file. Beeps on failure; a text read before stays held.
void LoadProgram(HWND hwnd);
// Runs the held program from where status word 15 says (a label letter, ".",
// or the top); returns when it stops.
void RunProgram(HWND hwnd);
// The flags indicator (control 312).
void ShowFlagsIndicator(HWND hwnd);
