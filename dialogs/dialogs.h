// The function and mode dialogs: their procedures, and the main window's
// handlers of the private messages they send.
#pragma once

#include "calc/state.h"

// Dialog procedures.
BOOL DISPLAYDLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL ANGLEDLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL BASEDLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL CLEARDLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL MEMORYDLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL VIEWDLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL ABOUTDLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL STATISTICSDLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL CONVERTDLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PROBABILITYDLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PARTSDLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PROGRAMFLAGSDLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);

// The main window's handlers of WM_USER+0 to WM_USER+9.
void OnDisplayMode(HWND hwnd, WPARAM wParam, LPARAM lParam); // WM_USER+0
void OnAngleMode(HWND hwnd, WPARAM wParam, LPARAM lParam);   // WM_USER+1
void OnBaseMode(HWND hwnd, WPARAM wParam, LPARAM lParam);    // WM_USER+2
void OnClear(HWND hwnd, WPARAM wParam, LPARAM lParam);       // WM_USER+3
void OnParts(HWND hwnd, WPARAM wParam, LPARAM lParam);       // WM_USER+4
void OnSetX(HWND hwnd, WPARAM wParam, LPARAM lParam);        // WM_USER+5
void OnProbability(HWND hwnd, WPARAM wParam, LPARAM lParam); // WM_USER+6
void OnConvert(HWND hwnd, WPARAM wParam, LPARAM lParam);     // WM_USER+7
void OnVariables(HWND hwnd, WPARAM wParam, LPARAM lParam);   // WM_USER+8
void OnFlags(HWND hwnd, WPARAM wParam, LPARAM lParam);       // WM_USER+9

// The sum and sum- keys.
void SumPlus(HWND hwnd);
void SumMinus(HWND hwnd);

// The statistic for programs: statistic k (0 "samples" to 13 "corr", the
// order of the statistics table) turned into its text exactly as the
// Statistics dialog shows it, read back into x (no stack lift, last x kept),
// then ShowResult. There is no test for n = 0: a failing formula (a mean of
// no samples, a deviation of one) is reported on the display line, and x
// is 0. A k outside 0 to 13 does nothing.
void ProgramStatistic(HWND hwnd, int k);
// The program name of statistic k ("samples", "xsum", ... "corr"), or
// nullptr for a k outside 0 to 13.
const char* StatisticName(int k);

// The creation parameter of the Variables dialog: the registers to list and
// the display buffer that a selection is copied into.
struct VariablesDialogParam {
    Real* Variables;
    char* Display;
};
