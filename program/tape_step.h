// The lines of one step: what a finished step (calc/steps.h) writes on the
// tape, beside the number being typed, and the modes those lines leave.
#pragma once

#include "calc/steps.h"
#include "program/tape_numbers.h"

#include <string>
#include <vector>

// What stands between the steps: the number being typed, what the display
// line shows in place of x, and the modes.
struct Pending {
    std::string number; // the number being typed, as its line; empty for none
    // What the display line shows in place of x (a wiped entry's 0, a viewed
    // register, a message): the lines that give the next operation that
    // value, written unless a number follows.
    std::vector<std::string> shown;
    bool shownAtRest = true; // the shown lines are written also where the tape ends
    bool shownStays = false; // ... and also when a number follows (a wiped entry's lift)
    long long replaces = -1; // the step whose ENTER (or last x) the number replaces
    // The number takes the place of x, where no ENTER line can go for it
    // (after sum): "reg" before its line drops x for the number's lift.
    bool takesX = false;
    Modes modes;
};

// A transaction of the Convert, Parts or Probability dialog, from its start
// to OK or Cancel (a dialog's transaction is one step; the messages may also
// come one by one, in steps of their own).
struct Transaction {
    UINT message = 0; // WM_USER+4, +6, +7; 0 for none open
    Real startX = 0;  // x and last x before the start
    Real startLastX = 0;
    std::vector<int> choices; // in order (probability: those that gave a result)
    bool seeded = false;
    WPARAM end = 0; // OK or Cancel
};

// Follows a transaction over the function messages of a step; returns true
// when OK or Cancel settled it in this step (settled then holds it).
bool FollowTransaction(const StepRecord& step, Transaction* open, Transaction* settled);

// What a step writes, beside the pending number.
struct StepLines {
    std::vector<std::string> own;   // the step's own lines
    bool replacesNumber = false;    // its line stands in place of the number being typed
    bool startsNumber = false;      // it begins a number (its own line is that number)
    bool omittable = false;         // ENTER or last x
    bool signOnly = false;          // the sign of the x that they left
    bool rounded = false;           // ... which made x the display line's value
    bool shows = false;             // the display line now shows another value than x:
    std::vector<std::string> shown; // the lines that give it
    bool shownAtRest = true;        // ... also written where the tape ends
};

// The step's own lines, with the modes m they leave. settled is the
// transaction the step settled, or null.
StepLines StepOwnLines(const StepRecord& step, const Transaction* settled, Modes& m);

// Writes a line and follows what it does to the modes.
void Emit(std::vector<std::string>& out, Modes& m, const std::string& line);
// The lines that take the modes m to the modes want.
void Sync(std::vector<std::string>& out, Modes& m, const Modes& want);
// The pending number's (or shown value's) lines; p is left with neither.
void Flush(std::vector<std::string>& out, Pending& p);
// The two lines that make x the value of the display line where a number
// line comes next: its lift pushes out the t that they change.
void RoundX(std::vector<std::string>& out, Modes& m);
// The lines that leave the record `to` from the record `from` where no
// program line does what the step did: each register that changed set, then
// the stack (t, z, y, x) or only x, as the step left them; a comment for
// what no line sets (the sums).
void SetLines(std::vector<std::string>& out, Modes& m, const CalcState& from, const CalcState& to);
// The lines that make last x the value lastX (x left to be set after them,
// y, z and t as they were); false for a value no number line gives.
bool LastXLines(std::vector<std::string>& out, Modes& m, Real lastX);
// v as the lines that lift the stack and make x exactly v: a number line
// (outside decimal base a value with a fraction in decimal, the base set
// again after it: a base line leaves x as it is), or for a value that is
// not finite a number and the key that gives v from it (last x is then
// that number). False for none.
bool ExactNumber(std::vector<std::string>& out, Modes& m, Real v);
// The lines that make x, as the next operation reads it, the value v in
// place of x: "reg", whose roll the number line's lift takes back, then v.
void TakeXLines(std::vector<std::string>& out, Modes& m, Real v);
