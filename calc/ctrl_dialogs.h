// The modal dialogs that keys open on the ctrl layer: each shows its
// template with its procedure and the parameter its dialog takes.
#pragma once

#include "calc/state.h"

void PartsDialog(HWND hwnd);       // xuy
void AngleDialog(HWND hwnd);       // sign: the angle mode
void DisplayDialog(HWND hwnd);     // E: the display mode and digits
void ClearDialog(HWND hwnd);       // <<
void ConvertDialog(HWND hwnd);     // 7
void BaseDialog(HWND hwnd);        // ÷: the base
void FlagsDialog(HWND hwnd);       // 6: the program flags
void StatisticsDialog(HWND hwnd);  // 2: the sums
void ProbabilityDialog(HWND hwnd); // 3
// -: the Memory dialog and what it leads to (the Variables dialog or the
// About box); it ends the ctrl layer only when a choice was made.
void MemoryDialog(HWND hwnd);
