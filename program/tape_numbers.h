// Numbers on the tape: the number being typed as its line, a value as the
// number line that reads back as exactly that value, and the display line
// as the next operation reads it.
#pragma once

#include "calc/state.h"

#include <string>

// The modes and flags as the tape's lines leave them.
struct Modes {
    Word base = ID_DECIMAL;
    Word display = ID_ALL;
    Word digits = 0;
    Word angle = ID_DEGREES;
    Word flags[4] = {};
};
Modes ModesOf(const CalcState& s);

// Whether a number is being typed (its cursor on the display line).
bool Typing(const CalcState& s);
// x as the next operation takes it, and as a program has it after the
// number's line: the number being typed, or the x register.
Real EffectiveX(const CalcState& s);
// The same value, bit for bit (two NaNs are the same).
bool SameReal(Real a, Real b);
// The display line without its sign position's blank.
std::string Shown(const char* display);
// The number being typed as a number line: the display line up to its
// cursor; a number line starts with a digit or "-", so a hexadecimal number
// that starts with a letter gets a 0 in front.
std::string TypedLine(const char* display);
// The value of a number line in the base.
Real ValueOf(const std::string& line, Word base);
// A value as a number line that reads back as exactly that value, in the
// base: decimal with the fewest digits that do, the other bases as their
// integer digits. Empty for what no number line gives (not finite).
std::string ValueLine(Real v, Word base);
// Whether a number line in the base gives exactly v.
bool LineGives(Real v, Word base);
// v as the display line shows it in the modes m.
std::string Formatted(Real v, const Modes& m);
// The display line shows an error's message in place of the value v.
bool ShowsError(const char* display, Real v, const Modes& m);
// Whether x differs from the value of the display line: the keys that read
// the display line into x then change x.
bool Rounds(const CalcState& s);
// Whether the display line shows x (in the modes of the record).
bool ShowsX(const CalcState& s);
