// The main window: program entry, VEXILOPROC, indicators.
#pragma once

#include "calc/state.h"

// The calculator's module (its resources), registered on first use.
HINSTANCE VexiloInstance();

// Program entry: sets up the platform, creates the main window from template
// IDD_MAIN and runs the message loop. Returns the quit message's wParam.
int VexiloMain(HINSTANCE instance, HINSTANCE prevInstance, const char* cmdLine, int cmdShow);

// The start-up steps before the message loop: the 3-D registration, the
// floating-point traps, the window class (once per process) and the main
// window from template IDD_MAIN. Returns the main window.
HWND CreateMainWindow(HINSTANCE instance, HINSTANCE prevInstance);

// The main window procedure.
LRESULT VEXILOPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The main window, or nullptr before it exists and after it is destroyed.
HWND MainWindow();

// Indicators: each reads its status word and sets its control.
void ShowBaseIndicator(HWND hwnd);
void ShowAngleIndicator(HWND hwnd);
void ShowModeIndicator(HWND hwnd);

// Enables or disables every control with an identifier from first to last.
void EnableControlRange(HWND hwnd, int first, int last, BOOL enable);
