// INSTDLGS, the dialog library of the Vexilo installer.
//
// The installer (a script run by the setup toolkit, platform/setupkit.h)
// loads this library, shows its dialog templates inside its frame window with
// one of the dialog procedures below, and waits. A procedure never installs
// anything and never ends its own dialog: it hands the person's answer to the
// script through the toolkit's symbol table ("DLGEVENT", "EditTextOut") and
// wakes the script up. The script removes the dialog when it is done with it.
//
// These seven names, with C linkage, are all that the library exports; the
// window-system and toolkit calls it makes are imported from the host.
#pragma once

#include "platform/win.h"

#define INSTDLGS_EXPORT __attribute__((visibility("default")))

extern "C" {

// The library's exit routine: returns 1.
INSTDLGS_EXPORT int WEP(WORD exitType);
// Exported at the entry of WEP; there is no list dialog behind it.
INSTDLGS_EXPORT int FLISTDLGPROC(WORD exitType);

// An information dialog: Continue, Back, Exit and Cancel each post their event.
INSTDLGS_EXPORT BOOL FINFODLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
// The exit confirmation: as FINFODLGPROC, and lets the script run on when the
// installer is activated again.
INSTDLGS_EXPORT BOOL FQUITDLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
// A confirmation dialog whose texts from IDC_CONFIRM_TEXT_1 on are the items
// of the list "ConfirmTextIn" (setup/ids.h).
INSTDLGS_EXPORT BOOL FCONFIRMDLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
// The dialog with one edit box (IDC_PATH, the destination path): its text
// comes from "EditTextIn" and goes back in "EditTextOut".
INSTDLGS_EXPORT BOOL FEDITDLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
// An information dialog with an O&K button (IDC_CONTINUE); Exit (IDC_EXIT)
// does nothing.
INSTDLGS_EXPORT BOOL FINFO0DLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);

} // extern "C"
