// The Qt screen, as the programs start it. Includes no Qt header.
#pragma once

#include <functional>

class ScriptInput;

// Creates the Qt application and the Qt screen, makes it the screen of the
// window system, runs body (the program's entry) and returns its result.
int RunOnQtScreen(int argc, char** argv, const std::function<int()>& body);
// The Qt screen for a script (vexilo-drive --screen qt): as RunOnQtScreen,
// but the person's input comes from body through the screen's ScriptInput
// (platform/qt/script_screen.h).
int RunOnScriptedQtScreen(int argc, char** argv, const std::function<int(ScriptInput&)>& body);
