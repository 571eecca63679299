// What `print` and `control` write: one line of JSON each, with the texts in
// UTF-8.
#pragma once

#include "platform/win.h"

#include <string>

// The state of the calculator: its fields, registers, status words, the
// dialog in front, the clipboard, the help viewer and the beeps.
std::string StateReport();
// A control: its text, enabled, visible and checked state, and a list
// box's entries and selection.
std::string ControlReport(HWND control);

// A text of the window system (Windows ANSI) as the reports write it: a
// JSON string in UTF-8, with the control characters other than line feed,
// carriage return and tab as \u00XX escapes.
std::string ReportString(const std::string& ansi);
