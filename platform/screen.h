// The screen under the window system: it shows windows and delivers input.
//
// Two screens implement this interface: the in-memory screen (no display;
// input from a script: platform/memscreen.h) and the Qt screen (the desktop:
// platform/qt/). The window system tells the screen about every change to a
// window, and asks it for input when its message queue is empty. A screen
// delivers input by calling the window system: PostMessage for keys and
// messages, ClickControl for a mouse click on a control, and so on.
//
// The window system makes every call into the screen with the caller's
// floating-point environment kept (platform/float_env.h): the exception
// flags that the screen's own work raises (the desktop's event loop,
// painting, layout, its dialogs) are lowered again when the call returns,
// and rounding and precision are what they were. The calculator, which reads
// those flags between two of its steps, sees only its own arithmetic's. A
// screen that runs no foreign code can say so and spare the cost
// (LeavesFloatEnvironment).
#pragma once

#include "platform/win.h"

#include <cstddef>
#include <string>
#include <vector>

enum class WindowChange {
    Text,
    Enabled,
    Visible,
    Check,
    Pushed,
    ListItems,
    ListSelection,
    EditSelection,
    Menu,
    Focus,  // the window got or lost the keyboard focus (GetFocus says which)
    Raised, // a top-level window goes over the others (BringWindowToTop)
};

class Screen {
  public:
    virtual ~Screen() = default;

    // A top-level window or dialog and its controls now exist; it is drawn
    // when it becomes visible.
    virtual void WindowCreated(HWND hwnd) {}
    // A window (or control) is about to be destroyed.
    virtual void WindowDestroyed(HWND hwnd) {}
    // Some state of a window or control changed.
    virtual void WindowChanged(HWND hwnd, WindowChange what) {}

    // The queue is empty and the program waits: deliver input, waiting for it
    // as long as needed. Returns false when no input will ever come again (the
    // window system then stops waiting; see NoMoreInput).
    virtual bool WaitForInput() = 0;
    // The program looks for waiting input without waiting (PeekMessage).
    virtual void PollInput() {}

    // Whether the screen's work leaves the floating-point environment alone:
    // it runs no code but the window system's and that of its own input
    // source. Otherwise (the default) the window system keeps the caller's
    // environment around every call into the screen.
    virtual bool LeavesFloatEnvironment() const { return false; }

    // The default beep.
    virtual void Beep() {}

    // The desktop's clipboard, as text in Windows ANSI. ClipboardTextStart
    // reads the text another program offers (ClipboardOfferedFromOutside):
    // its first count characters at most, reading no more of it than those
    // need; false when there is none or it could not be had.
    virtual bool ClipboardTextStart(std::string& text, std::size_t count) { return false; }
    // Our text goes to the desktop's clipboard.
    virtual void SetClipboardText(const std::string& text) {}

    // The separator the desktop's locale writes before the decimals of a
    // number: '.' or ','.
    virtual char DecimalSeparator() { return '.'; }

    // A file-open dialog: fills path (with "/" separators) and returns true,
    // or returns false for Cancel. filter is a Windows filter text with "|"
    // between the description and pattern parts.
    virtual bool ChooseFile(HWND owner, const std::string& filter, std::string& path) {
        return false;
    }
    // A file-save dialog: as ChooseFile, for a new or existing file to
    // write; defaultExtension (without the dot, may be empty) is added to a
    // name typed without one. A file that exists is written over only after
    // the person agreed.
    virtual bool ChooseSaveFile(HWND owner, const std::string& filter,
                                const std::string& defaultExtension, std::string& path) {
        return false;
    }

    // The help viewer (platform/winhelp.h) shows page of the registered help
    // file for owner (the window that asked, or nullptr); with search given,
    // its search is open with that key filled in. CloseHelp closes the help
    // window. The in-memory screen shows nothing.
    virtual void ShowHelp(HWND owner, const std::string& file, const std::string& page,
                          const std::string* search) {}
    virtual void CloseHelp() {}
};

// The screen in use. The window system does not own it.
void SetScreen(Screen* screen);
Screen* GetScreen();

// Input calls for the screens.
// A mouse click on a control, as the real control takes it: a push button sends
// WM_COMMAND to its parent; an automatic radio button or check box first
// changes its check, then notifies. Disabled or hidden controls ignore it.
// The click is queued and acts when the message loop dispatches it.
void ClickControl(HWND control);
// The person selects entry index of a list box: the selection changes, then
// LBN_SELCHANGE is sent to the parent (queued, like a click).
void SelectListItem(HWND listBox, int index);
// The person types into an edit box (replacing its text within its limit).
void TypeIntoEdit(HWND edit, const std::string& text);
// The person chooses menu item id of the window's menu: WM_INITMENU and
// WM_MENUSELECT are sent, then WM_COMMAND is posted unless the item is grayed.
void ChooseMenuItem(HWND hwnd, int id);
// The person opens popup index of the window's menu bar without choosing an
// item yet: WM_INITMENU and WM_MENUSELECT (for the popup) are sent.
void OpenMenuPopup(HWND hwnd, int index);
// The person closes the window from its system menu.
void CloseFromSystemMenu(HWND hwnd);

// The push button that Enter presses in a dialog: the push button that has
// the focus, where the dialog manager runs the dialog, else the template's
// default push button (BS_DEFPUSHBUTTON); nullptr for none. Screens draw it
// as the default button.
HWND DefaultPushButton(HWND dlg);

// The window that takes input now: the modal dialog in front, else the
// last-created visible top-level window that was not shown with
// SW_SHOWNOACTIVATE (else the last-created one that was).
HWND FrontWindow();
// All top-level windows and dialogs that exist, oldest first.
std::vector<HWND> TopLevelWindows();

// Frees the records of destroyed windows now (they are otherwise freed at
// the next wait for a message); for hosts that end a run of a program.
void ReleaseDestroyedWindows();

// Counts the default beeps that have sounded since the start.
int BeepCount();
