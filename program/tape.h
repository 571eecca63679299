// The tape: what was done, one line a step, in the words of the program
// language, each line followed by the result it left in x as a comment. The
// tape is a program: saved as a text file and run with r/s from a clean
// start, it leaves the same x.
//
// The tape watches the steps (calc/steps.h): each finished step's record
// becomes its lines (program/tape_step.h), undo takes them off and redo puts
// them back.
#pragma once

#include "calc/state.h"
#include "calc/steps.h"
#include "platform/filewrite.h"

#include <string>
#include <vector>

// The whole tape as a program text, each line ended by a line feed: what
// Copy copies and Save writes.
std::string TapeText();
// How many lines the tape holds, and line i (0 to TapeLineCount() - 1).
int TapeLineCount();
const std::string& TapeLine(int i);
// Changes whenever the tape's text changes, so that a window can tell when
// to show it again.
unsigned TapeGeneration();
// The lines from the top that stay as they are until the tape begins again
// (Clear, or its bound), and a count that changes whenever it begins again:
// a window that showed the tape of the same beginning needs to look again
// only at the lines after those it knew to stay.
int TapeSettledLines();
unsigned TapeBeginning();
// Empties the tape: a new tape from the values and modes now in force.
void ClearTape();
// Writes the tape as a program file, as every whole file is saved
// (platform/filewrite.h); false, with the reason, when it could not be
// written whole or was not to be replaced (the file then stays as it was).
SaveResult SaveTape(const char* path);

// The most steps the tape keeps. With one more it begins again, as Clear
// does, from the values and modes in force: its memory and its file stay
// bounded.
constexpr long long kTapeKeptSteps = 50000;
// How many steps the tape holds now (its bound is kTapeKeptSteps).
long long TapeStepCount();
// Whether the tape holds lines of steps (a number being typed aside).
bool TapeHoldsSteps();

struct TapeForm;
// The main window was created (its state read): the tape goes on from what
// the tape file kept (null for none), or a new one begins.
void StartTape(HWND main, const TapeForm* kept = nullptr);

// The tape's step watcher (calc/steps.h), which StartTape adds: a finished
// step writes its lines; undo takes them off the tape and keeps them for
// redo.
void TapeStepWatcher(HWND main, StepKind kind);

// What the tape file keeps of a tape, so that it goes on where it stopped.
struct TapeForm {
    std::vector<std::string> start; // the lines of its beginning
    std::vector<std::string> body;  // the lines of its steps, as they stand
    long long steps = 0;            // how many steps they are
    // The modes the lines leave, and what the display line showed in place
    // of x (the lines that give it).
    Word modes[8] = {};
    std::vector<std::string> shown;
    bool shownAtRest = true;
    // The record as it was when the tape was kept, its values exact: a start
    // that reads them back otherwise (the state file keeps 17 digits) writes
    // the lines that set them.
    Real stack[5] = {};
    Real variables[kIndexRegister + 1] = {};
    Real stat[kStatSums] = {};
};
// The tape as the tape file keeps it.
TapeForm CurrentTapeForm();

// The first line of every tape.
constexpr const char* kTapeTitle = "program tape";
