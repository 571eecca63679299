// The Win32 screen, as the programs start it. Includes no Windows header.
#pragma once

#include <functional>

class ScriptInput;

// Makes the Win32 screen the screen of the window system, runs body (the
// program's entry) and returns its result. Where no window can be opened
// it says why in one line on standard error and returns 1.
int RunOnWin32Screen(const std::function<int()>& body);
// The Win32 screen for a script (vexilo-drive --screen win32): the person's
// input comes from body through the screen's ScriptInput
// (platform/win32/script_screen.h).
int RunOnScriptedWin32Screen(const std::function<int(ScriptInput&)>& body);
