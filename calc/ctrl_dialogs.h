// The modal dialogs that keys open on the ctrl layer: each shows its
// template with its procedure and the parameter its dialog takes.
#pragma once

#include "calc/state.h"

void PartsDialog(HWND hwnd);       // on xuy
void AngleDialog(HWND hwnd);       // on sign, with the angle mode
void DisplayDialog(HWND hwnd);     // on E, with the display mode and digits
void ClearDialog(HWND hwnd);       // on <<
void ConvertDialog(HWND hwnd);     // on the key 7
void BaseDialog(HWND hwnd);        // on ÷, with the base
void FlagsDialog(HWND hwnd);       // on the key 6, with the program flags
void StatisticsDialog(HWND hwnd);  // on the key 2, with the sums
void ProbabilityDialog(HWND hwnd); // on the key 3
// On -: the Memory dialog and what it leads to (the Variables dialog or the
// About box); it ends the ctrl layer only when a choice was made.
void MemoryDialog(HWND hwnd);
