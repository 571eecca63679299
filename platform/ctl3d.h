// Our stand-in for the three-dimensional dialog control library.
//
// Registration succeeds unless it was made to fail (for tests of the plain
// look). While registered, the screen draws dialogs with the 3-D look on
// the button-face background; otherwise plain controls on the window colour.
#pragma once

#include "platform/win.h"

// Registers the application. Returns TRUE on success.
BOOL Ctl3dRegister(HINSTANCE inst);
// Turns on automatic subclassing of the application's dialogs.
BOOL Ctl3dAutoSubclass(HINSTANCE inst);
// Gives one dialog window (and, by the flag word, its controls) the 3-D look.
BOOL Ctl3dSubclassDlgEx(HWND dlg, DWORD flags);
// The system colours changed.
BOOL Ctl3dColorChange();
// Ends the registration.
BOOL Ctl3dUnregister(HINSTANCE inst);

// Whether the 3-D look is on (registered), for the screens.
bool Ctl3dActive();
// Makes the next registrations fail (tests; the desktop program sets it
// from VEXILO_NO_3D).
void Ctl3dForceFailure(bool fail);
