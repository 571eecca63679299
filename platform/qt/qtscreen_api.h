// The Qt screen, as the programs start it. Includes no Qt header.
#pragma once

#include <functional>

// Creates the Qt application and the Qt screen, makes it the screen of the
// window system, runs body (the program's entry) and returns its result.
int RunOnQtScreen(int argc, char** argv, const std::function<int()>& body);
