// What screen readers are told about a control beyond what its kind and
// text say, as the program describes it. The screens that speak to screen
// readers (the Qt screen) ask for it whenever they say something about a
// control; the in-memory screen never does.
#pragma once

#include "platform/win.h"

#include <string>

struct AccessibleDescription {
    // The control's (or dialog's) name; empty: its text, read as it stands
    // (a dialog without a caption: its first group box's).
    std::string name;
    // A read-only text (a display line) whose value is `value`, rather than
    // a label whose name is its text.
    bool readOnlyText = false;
    std::string value; // Windows ANSI
    // The keyboard key that presses the control (0: none is known), and
    // whether Shift is held with it.
    int shortcutVk = 0;
    bool shortcutShift = false;
    // Controls of the same dialog that belong with this one (identifiers, 0
    // for none): the one whose text a reader says with this control's (its
    // description), the one this control is the label of, and the one that
    // is this control's label. A choice and the value it chooses.
    int describedBy = 0;
    int labelFor = 0;
    int labelledBy = 0;
};

// Fills the description of a control and returns true, or returns false
// where the program has nothing to add.
using AccessibleDescriber = bool (*)(HWND control, AccessibleDescription* description);

// The program's describer (one per process; nullptr: none).
void SetAccessibleDescriber(AccessibleDescriber describer);

// The program's description of a control: false where there is none.
bool DescribeForScreenReader(HWND control, AccessibleDescription* description);
