// The tape: what was done, one line a step, in the words of the program
// language, each line followed by the result it left in x as a comment. The
// tape is a program: saved as a text file and run with r/s from a clean
// start, it leaves the same x.
#pragma once

#include "calc/state.h"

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
// Writes the tape as a program file; false when it could not be written
// whole (the file then stays as it was).
bool SaveTape(const char* path);
