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
    // The program looks for waiting input without waiting (PeekMessage): a
    // running program does after every line. LookForInput is asked first,
    // without the caller's floating-point environment kept, so it does only
    // work that leaves the environment alone (integer work, and an input
    // source, which leaves the flags as it found them as it does on the
    // in-memory screen); it returns whether the screen has more to do now,
    // which PollInput then does with the environment kept: a screen that
    // lets its desktop's events through only so often says no in between.
    virtual bool LookForInput() { return true; }
    virtual void PollInput() {}
    // The handling of a message looks for input in a loop of its own (a
    // running program): running true at its first look, false when that
    // handling returns. Meanwhile the screen may show changed texts at its
    // own pace (ShowsChangeLater), and it shows them all when the loop ends.
    virtual void BusyLoop(bool running) {}
    // Whether the screen shows this change of a window later instead of now
    // (then WindowChanged is not called for it; the screen keeps the window
    // and shows the change when its time comes, or drops it when the window
    // is destroyed first). Asked as LookForInput is, without the
    // environment kept.
    virtual bool ShowsChangeLater(HWND hwnd, WindowChange what) { return false; }

    // Whether the screen's work leaves the floating-point environment alone:
    // it runs no code but the window system's and that of its own input
    // source. Otherwise (the default) the window system keeps the caller's
    // environment around every call into the screen.
    virtual bool LeavesFloatEnvironment() const { return false; }

    // The default beep.
    virtual void Beep() {}

    // Whether the screen shows the menus itself, with their own keys: the
    // keys of an open popup and of the menu bar (Alt pressed and released
    // alone) are then the screen's. Where it does not (the default), the
    // window system takes them as the popup would (Escape closes it, the
    // arrows move, Enter or an item's letter chooses).
    virtual bool ShowsMenus() const { return false; }
    // Where the screen shows the menus: popup index of the window's menu
    // bar opens from the keyboard (Alt with its mnemonic), its first item
    // chosen, and the screen tells the window system as for a popup opened
    // with the mouse (OpenMenuPopup).
    virtual void OpenMenuFromKeyboard(HWND hwnd, int index) {}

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
// A key of the keyboard goes down (release false) or up for window target,
// with the key data of Windows (scan code, repeat and transition bits): it
// is posted as WM_KEYDOWN or WM_KEYUP, or, while Alt is held and Ctrl is
// not, as WM_SYSKEYDOWN or WM_SYSKEYUP with the context bit (29) set, as
// Windows posts them; the Alt key itself too, and its release after a key
// went down with it is WM_KEYUP. The screens hand every key in through here.
void PostKeyInput(HWND target, int vk, LPARAM data, bool release);
// Whether the last input of the key (PostKeyInput) was its press: a press
// while it is held is its repeat (the previous-state bit, 30, is set).
bool KeyInputHeld(int vk);
// The key, handed in as pressed, is no longer down (its release went to
// another program): its next press is no repeat.
void ForgetKeyInput(int vk);

// The push button that Enter presses in a dialog: the push button that has
// the focus, where the dialog manager runs the dialog, else the template's
// default push button (BS_DEFPUSHBUTTON); nullptr for none. Screens draw it
// as the default button.
HWND DefaultPushButton(HWND dlg);

// The window that takes input now: the modal dialog in front, else the
// last-created visible top-level window that was not shown with
// SW_SHOWNOACTIVATE (else the last-created one that was).
HWND FrontWindow();
// The person gives the keyboard to top-level window hwnd (a click on it,
// the window manager's keys): where it is a window shown beside the window
// in front (SW_SHOWNOACTIVATE), the keys go to it until the keyboard goes to
// another window (the person's, or SetFocus to a window elsewhere); for any
// other window they go to the window in front again.
void TakeKeyboard(HWND hwnd);
// The window the keys go to: the modal dialog in front, else the window
// beside the window in front that has the keyboard, else the window in
// front. The screens post the keys they hand in to it.
HWND KeyWindow();
// All top-level windows and dialogs that exist, oldest first.
std::vector<HWND> TopLevelWindows();

// Frees the records of destroyed windows now (they are otherwise freed at
// the next wait for a message); for hosts that end a run of a program.
void ReleaseDestroyedWindows();

// Counts the default beeps that have sounded since the start.
int BeepCount();
