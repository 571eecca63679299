// What the View menu's two windows share: opening one beside the
// calculator, and handing on the keys typed into it.
#pragma once

#include "calc/state.h"

#include <initializer_list>
#include <string>
#include <vector>

// Opens the window (template templateId, dialog procedure proc) beside the
// calculator's window without taking the keyboard from it, creating it the
// first time; a window that is open already is shown again and brought
// forward. `window` holds the window between the calls.
void OpenBeside(HWND main, HWND& window, int templateId, DLGPROC proc);

// The messages every such window handles the same way: the keys typed
// while it is active go on to the calculator (Alt with a letter to its
// menu), its close button closes it, and after a click on one of its
// controls (WM_COMMAND, which the window's own procedure has handled first)
// the keyboard goes back to the calculator. Returns true when msg was one
// of them.
bool BesideWindowMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The keys a window with buttons takes itself while it has the keyboard,
// before BesideWindowMessage hands the rest to the calculator: Tab and
// Shift+Tab go over its buttons, Space and Enter press the one that has the
// focus, the arrows move in its list that has the focus, Escape gives the
// keyboard back to the calculator, a modifier alone does nothing while a
// control of the window has the focus, and Alt with the underlined letter of
// one of `buttons` presses it. What these keys press leaves the keyboard
// in the window. Returns true when the window took the key.
bool BesideWindowKey(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam,
                     std::initializer_list<int> buttons);

// Makes a list box hold lines, where `shown` is what it holds now (and
// becomes lines): the items from the top that stay the same are left, and
// only those after them are replaced, so that a change at the end of a long
// list costs only that change.
void ShowLines(HWND list, std::vector<std::string>& shown, std::vector<std::string> lines);

// The stack window (view/stack_window.cpp) and the tape window
// (view/tape_window.cpp).
void OpenStackWindow(HWND main);
void CloseStackWindow();
void OpenTapeWindow(HWND main);
void CloseTapeWindow();
// Whether each window is open, or went with the calculator's window (which
// takes its windows with it before it saves for the last time).
bool StackWindowShown();
bool TapeWindowShown();
// Whether hwnd is being closed by its close button (not with the calculator).
bool ClosedByPerson(HWND hwnd);
void ForgetClosedStackWindow();
void ForgetClosedTapeWindow();
