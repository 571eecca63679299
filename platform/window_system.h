// Internals shared by the window system's own files (not for the calculator).
#pragma once

#include "platform/float_env.h"
#include "platform/screen.h"
#include "platform/window_object.h"

#include <string>
#include <utility>

namespace winsys {

// Private messages of the window system, below WM_USER, that carry the
// person's input to a control when the loop dispatches it.
constexpr UINT kMsgClick = 0x03F0;  // a mouse click on a control
constexpr UINT kMsgSelect = 0x03F1; // a list box selection; wParam = index

// Live window records (nullptr and destroyed windows are not live).
bool Live(HWND hwnd);
HWND NewWindow();
// Makes child the last child of parent (which takes it in its look-up by
// identifier unless an earlier live child has the same identifier).
void AddChild(HWND parent, HWND child);
void NotifyScreen(HWND hwnd, WindowChange what);

// Whether the screen in use says that its work leaves the floating-point
// environment alone (Screen::LeavesFloatEnvironment, read when it is set).
bool ScreenLeavesFloatEnvironment();

// Held around every call of the window system into the screen: the caller's
// floating-point environment comes back as it was (platform/float_env.h).
class ScreenTurn {
  public:
    ScreenTurn() : kept_(!ScreenLeavesFloatEnvironment()) {}

  private:
    FloatEnvironmentKept kept_;
};

// The built-in procedure of the predefined controls.
LRESULT ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The procedure of a dialog that has no class of its own.
LRESULT DialogWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Creates the windows of a dialog template (the dialog and its controls).
HWND CreateFromTemplate(HINSTANCE inst, const DialogTemplate* tpl, HWND parent, DLGPROC proc,
                        LPARAM param, bool modal);

// Modal dialogs, innermost last.
void PushModal(HWND dlg);
void PopModal(HWND dlg);
HWND InnermostModal();
// How many DialogBoxParam calls are running.
int ModalDepth();

// The dialog manager's keyboard, for a loop that runs a dialog (a modal
// dialog's, the installer's): a key message for the dialog or one of its
// controls moves the focus (Tab, the arrow keys), presses a button (Enter,
// Escape, a mnemonic) or goes to the control that has the focus. Returns
// true when the message was taken.
bool DialogKeyMessage(HWND dlg, const MSG& msg);
// Whether a dialog's keys are the dialog manager's: a dialog made from a
// template with the dialog's own procedure (not a window of a class, such
// as the calculator's main window).
bool RunsDialogManager(HWND dlg);
// The positions [first, last) among its dialog's controls of the group of
// control c: from the last control with WS_GROUP at or before c up to the
// next one with WS_GROUP (the first control always starts one).
std::pair<std::size_t, std::size_t> GroupOf(HWND c);
// Gives a control the focus as the dialog manager does: an edit box has
// its text selected first.
void DialogSetFocus(HWND c);
// The focus of a new dialog: its first tab stop (the checked button, where
// that is a radio button).
void SetFirstFocus(HWND dlg);
// The focus comes back to a dialog that takes input again: to the control
// that had it last, else to the first tab stop.
void RestoreDialogFocus(HWND dlg);

// The letter or digit a text marks with "&" as its mnemonic, upper case;
// 0 for none ("&&" is an ampersand).
int MnemonicOf(const std::string& text);

// Alt with a letter or digit (WM_SYSCOMMAND SC_KEYMENU): the popup of the
// window's menu bar whose mnemonic key is opens, or the default beep sounds;
// key 0 (Alt pressed and released alone) highlights the menu bar, or leaves
// it again. Where the screen does not show menus (Screen::ShowsMenus), the
// window system keeps the open menu and takes its keys (MenuKeyMessage).
void KeyMenu(HWND hwnd, int key);
// A key message while the window system keeps a menu open from the
// keyboard: true when the menu took it.
bool MenuKeyMessage(const MSG& msg);
// The menu open from the keyboard closes without a choice: that of window
// hwnd (when it is destroyed), or whatever menu is open (nullptr: a click).
void EndMenuKeys(HWND hwnd);

// The menu of a window built from a menu resource.
HMENU BuildMenu(HINSTANCE inst, int menuId);
HMENU BuildSystemMenu();
MenuItem* FindMenuItem(HMENU menu, int id);
void FreeMenu(HMENU menu);

std::string ToUpperAscii(std::string s);

} // namespace winsys
