// What `print` and `control` write: one line of JSON each, with the texts in
// UTF-8.
#pragma once

#include "platform/win.h"
#include "tools/script/json_report.h"

// The state of the calculator: its fields, registers, status words, the
// dialog in front, the clipboard, the help viewer and the beeps.
ReportJson StateReport();
// A control: its text, enabled, visible and checked state, and a list
// box's entries and selection.
ReportJson ControlReport(HWND control);
