// The help viewer's window on the desktop: the pages of a registered help
// file (platform/winhelp.h) with a contents list, a keyword search and
// back and forward. The Qt screen calls these for Screen::ShowHelp and
// Screen::CloseHelp. The window is not a window of the window system: it
// takes its own keys and clicks and never blocks the calculator.
//
// It opens beside the window that asked for help, on its screen, and its
// lists show whole titles (a long one wraps); the search tab, however it is
// chosen, puts the keyboard in its word field.
#pragma once

#include <QMargins>
#include <QRect>

#include <string>

class QWidget;

// Shows page of the help file (the window is made on first use and raised);
// with search given, the search tab is open with that key typed in. A
// window that opens stands by owner's window (if given).
void ShowHelpWindow(QWidget* owner, const std::string& file, const std::string& page,
                    const std::string* search);

// Where a window of size (frame included) opens by the window at owner
// (frame included) within the available area of a screen: beside it, right
// or else left, its top level with owner's and as wide as the room there
// allows down to leastWidth; where neither side has room, centred over it.
// Always inside available, as far as it fits.
QRect PlaceBeside(const QRect& owner, QSize size, int leastWidth, const QRect& available);
// Closes the help window, if it is open.
void CloseHelpWindow();
// The help window, or nullptr before the first ShowHelpWindow (for tests).
QWidget* HelpWindowWidget();
