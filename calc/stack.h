// Stack primitives and angle conversions.
#pragma once

#include "calc/state.h"

void Lift(Real* x);     // t = z, z = y, y = x
void Drop(Real* x);     // y = z, z = t
void RollDown(Real* x); // x = y, y = z, z = t, t = old x
void Swap(Real* x);     // exchange x and y
// The display buffer becomes " 0", entry position 1, exponent state 0.
void ResetEntry(char* display, Word* status);

Real ToRadians(Real v, Word angleMode);
Real FromRadians(Real v, Word angleMode);
Real FromDegrees(Real v, Word angleMode);
Real FromGrads(Real v, Word angleMode);
