// The help viewer's window on the desktop: the pages of a registered help
// file (platform/winhelp.h) with a contents list, a keyword search and
// back and forward. The Qt screen calls these for Screen::ShowHelp and
// Screen::CloseHelp. The window is not a window of the window system: it
// takes its own keys and clicks and never blocks the calculator.
#pragma once

#include <string>

class QWidget;

// Shows page of the help file (the window is made on first use and raised);
// with search given, the search tab is open with that key typed in.
void ShowHelpWindow(const std::string& file, const std::string& page, const std::string* search);
// Closes the help window, if it is open.
void CloseHelpWindow();
// The help window, or nullptr before the first ShowHelpWindow (for tests).
QWidget* HelpWindowWidget();
