// Not built yet: the routines below keep their interface and do nothing.
#include "program/program.h"

bool ProgramHeld() { return false; }
void ReleaseProgram() {}
void LoadProgram(HWND) {}
void RunProgram(HWND) {}
void ShowFlagsIndicator(HWND) {}
