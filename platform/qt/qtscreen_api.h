// The Qt screen, as the programs start it. Includes no Qt header.
#pragma once

#include <functional>

class ScriptInput;

// What the desktop knows a program by. A null name leaves Qt's default.
struct DesktopIdentity {
    // The application name: the class of the X11 window (WM_CLASS), which
    // the desktop entry's StartupWMClass names.
    const char* name = nullptr;
    // The desktop entry's file name without ".desktop": the Wayland app id.
    const char* desktopFileName = nullptr;
    // The window icon's name in the icon theme, which takes the place of
    // the icon of the main window's class once the window is up (where the
    // theme has it).
    const char* iconName = nullptr;
};

// Creates the Qt application and the Qt screen, makes it the screen of the
// window system, runs body (the program's entry) and returns its result.
// Where no window can be opened (no display, no usable Qt platform) it says
// why in one line on standard error and ends the process with status 1.
int RunOnQtScreen(int argc, char** argv, const DesktopIdentity& identity,
                  const std::function<int()>& body);
// The same with Qt's default names.
int RunOnQtScreen(int argc, char** argv, const std::function<int()>& body);
// The Qt screen for a script (vexilo-drive --screen qt): as RunOnQtScreen,
// but the person's input comes from body through the screen's ScriptInput
// (platform/qt/script_screen.h).
int RunOnScriptedQtScreen(int argc, char** argv, const std::function<int(ScriptInput&)>& body);
