// The command path: what a command code means in the current state.
#pragma once

#include "calc/state.h"

// Runs command code `code` (a button, a menu item, a released key, or the
// interpreter's key-command message). lParam is not looked at.
void CommandPath(HWND hwnd, int code, LPARAM lParam);

// Ends the ctrl layer: S_CTRL = 0, the secondary labels disabled.
void EndCtrlLayer(HWND hwnd);

// The off function (the off button, and C on the ctrl layer): the text now
// in the last-key line becomes the last-key text kept for the state file,
// the line reads "off", and the main window closes (CloseCalculator); when
// it stays open (its state could not be saved and the person chose to keep
// it), the text and the line are as they were.
void SwitchOff(HWND hwnd);

// Shows a modal dialog of the calculator owned by the main window, through a
// dialog procedure instance held while it is open. Returns its result.
int RunModalDialog(HWND hwnd, int templateId, DLGPROC proc, LPARAM param);
