// Internals shared by the window system's own files (not for the calculator).
#pragma once

#include "platform/float_env.h"
#include "platform/screen.h"
#include "platform/window_object.h"

#include <string>

namespace winsys {

// Private messages of the window system, below WM_USER, that carry the
// person's input to a control when the loop dispatches it.
constexpr UINT kMsgClick = 0x03F0;  // a mouse click on a control
constexpr UINT kMsgSelect = 0x03F1; // a list box selection; wParam = index

// Live window records (nullptr and destroyed windows are not live).
bool Live(HWND hwnd);
HWND NewWindow();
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

// Dialog-manager keyboard handling of a modal dialog's loop (Escape, Enter,
// mnemonics). Returns true when the message was taken.
bool DialogKeyMessage(HWND dlg, const MSG& msg);

// The menu of a window built from a menu resource.
HMENU BuildMenu(HINSTANCE inst, int menuId);
HMENU BuildSystemMenu();
MenuItem* FindMenuItem(HMENU menu, int id);
void FreeMenu(HMENU menu);

std::string ToUpperAscii(std::string s);

} // namespace winsys
