// Where the widgets hand the person's input: the Qt screen passes it to the
// window system (queued, as the real controls' input is) and counts it, so
// that a wait for input ends.
#pragma once

#include "platform/win.h"

#include <string>

class InputSink {
  public:
    virtual ~InputSink() = default;
    // A mouse click on a control (ClickControl).
    virtual void Click(HWND control) = 0;
    // The person selects entry index of a list box (SelectListItem).
    virtual void Select(HWND listBox, int index) = 0;
    // The person changed the text of an edit box (TypeIntoEdit); Windows ANSI.
    virtual void Type(HWND edit, const std::string& text) = 0;
    // The person chooses item id of the window's menu (ChooseMenuItem).
    virtual void ChooseMenu(HWND window, int id) = 0;
    // The person opens popup index of the window's menu bar (OpenMenuPopup).
    virtual void OpenMenu(HWND window, int index) = 0;
    // The person closes the window (CloseFromSystemMenu).
    virtual void Close(HWND window) = 0;
};
