// What screen readers hear of our windows (through Qt's accessibility, which
// AT-SPI carries on the desktop). Qt alone would take a window or dialog for
// a plain area, a radio button for a check box (the window system checks
// the buttons of a group, not Qt) and a group box for an area. Here:
//  - a top-level window is a frame, and a dialog (owned, a child, or modal)
//    a dialog, named by its caption or, where it has none, by the program
//    or else by its first group box (the Base dialog is "Base Mode");
//  - push buttons, check boxes and radio buttons have their roles, states
//    and press action, and as shortcut the keyboard key that presses them:
//    the program's (platform/accessibility.h), else the mnemonic with Alt;
//  - a group box is a grouping named by its text;
//  - a control the program describes as a read-only text (the display
//    line) is one, with the program's name for it and its value as text.
#pragma once

// Makes Qt take these descriptions for our windows and controls (once per
// process; later calls do nothing).
void InstallAccessibility();
