// Our stand-in for the setup toolkit that hosts an installer's dialog
// library: a symbol table through which the installer script and the
// dialogs talk, and a dialog manager that loads the dialog library, shows
// its dialogs inside the installer's frame window and lets the script wait
// until a dialog wakes it up again.
//
// The calls a dialog library imports are declared first, with C linkage and
// the names the library imports them by (a dialog library is a shared object
// that leaves them undefined; the host program links this file and exports
// its symbols). The rest is for the installer (the host program) and its
// tests.
//
// Symbol values and list items are Windows ANSI texts, as everywhere in the
// window system. Everything runs on the one thread of the window system.
#pragma once

#include "platform/win.h"

#include <optional>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// The calls of a dialog library
// ---------------------------------------------------------------------------
extern "C" {

// Copies the value of symbol `name` into buffer: at most size - 1 characters
// and the terminator, so a longer value is cut. An unknown symbol reads as
// the empty text. Returns the full length of the value.
int CBGETSYMBOLVALUE(const char* name, char* buffer, int size);

// The number of items of list symbol `name` (0 for an unknown list).
WORD USGETLISTLENGTH(const char* name);

// Copies item `item` (counted from 1) of list symbol `name` into buffer, cut
// as CBGETSYMBOLVALUE cuts. An item past the end reads as the empty text.
// Returns the full length of the item.
int CBGETLISTITEM(const char* name, WORD item, char* buffer, int size);

// Sets symbol `name` to value. Returns TRUE, or FALSE when the write fails
// (only when a test asked for failing writes: FailSymbolWrites).
BOOL FSETSYMBOLVALUE(const char* name, const char* value);

// Lets the installer script that waits in WaitForScript run on, once the
// message that is being handled returns. Returns TRUE.
BOOL REACTIVATESETUPSCRIPT();

// Shows the help dialog of the dialog in front: the help template named when
// that dialog was started, as a child of the frame window, closed by any of
// its buttons. Returns the help dialog, or nullptr when the dialog in front
// has no help (the request is counted all the same).
HWND HDLGSHOWHELP();

} // extern "C"

// ---------------------------------------------------------------------------
// The symbol table, for the installer
// ---------------------------------------------------------------------------
namespace setupkit {

// A plain symbol: set, read (the empty text when unset), and whether it is set.
void SetSymbol(const std::string& name, const std::string& value);
std::string Symbol(const std::string& name);
bool HasSymbol(const std::string& name);
// Every plain symbol that is set, in the order of their names.
std::vector<std::pair<std::string, std::string>> Symbols();

// A list symbol: its items, replaced as a whole.
void SetList(const std::string& name, std::vector<std::string> items);
std::vector<std::string> List(const std::string& name);

// Makes FSETSYMBOLVALUE fail, for tests: "" for no failures, "*" for every
// symbol, or the name of the one symbol whose writes fail. Writes of the
// installer itself (SetSymbol) never fail.
void FailSymbolWrites(const std::string& which);

// Makes CBGETSYMBOLVALUE and CBGETLISTITEM return 0 without writing into the
// buffer, as a toolkit may when it cannot read a symbol (tests).
void LeaveReadsUnwritten(bool on);

// Forgets every symbol and list, the switches and the counters (tests).
void ResetSymbols();

// ---------------------------------------------------------------------------
// The frame window and the dialog manager
// ---------------------------------------------------------------------------

// The message the dialog manager sends to the dialog in front when the
// script starts it again while it is still in front: put the focus back.
constexpr UINT kMsgReinitDialog = 33804; // 0x840C
// The message the dialog manager sends to the dialog in front when the frame
// window is activated again: procedures that react post "REACTIVATE".
constexpr UINT kMsgReactivate = 33809; // 0x8411

// Creates the installer's frame window with that title (visible) and makes
// it the parent of every dialog. Destroying it ends every wait; its
// WM_DESTROY posts the quit message. Returns nullptr when it cannot be made.
HWND CreateFrameWindow(const char* title);
HWND FrameWindow();

// Loads the dialog library at path (dlopen; a library stays loaded for the
// rest of the process) and finds the resources it registered under
// moduleName. Returns false with a reason in error when either fails.
bool LoadDialogLibrary(const std::string& path, const char* moduleName, std::string& error);
// The module of the loaded dialog library, or nullptr.
HINSTANCE DialogLibrary();

// Shows dialog template `templateId` with the library's exported dialog
// procedure procName, as a child of the frame window, on top of the dialogs
// already shown. When that template is the dialog in front already, it is not
// made again: it gets kMsgReinitDialog instead. templates names the module
// whose template is used (nullptr: the dialog library's own). helpTemplate
// is the template HDLGSHOWHELP shows for it (0: none). Returns the dialog,
// or nullptr when the library, the procedure, the template or the frame is
// missing.
HWND StartDialog(int templateId, const char* procName, int helpTemplate = 0,
                 HINSTANCE templates = nullptr);

// Runs the message loop until a dialog procedure calls REACTIVATESETUPSCRIPT,
// and returns the value of "DLGEVENT" then. Returns nullopt when the frame
// window is destroyed or the quit message arrives first (the quit message is
// posted again for the loops outside).
std::optional<std::string> WaitForScript();

// StartDialog and WaitForScript together: nullopt also when the dialog
// cannot be shown.
std::optional<std::string> RunDialog(int templateId, const char* procName, int helpTemplate = 0);

// Destroys the `count` dialogs in front (every dialog for a count of -1).
void PopDialogs(int count);

// The dialogs shown, oldest first, and the one in front (nullptr: none).
struct ShownDialog {
    HWND dialog;
    int templateId;
    DLGPROC procedure;
    int helpTemplate;
};
std::vector<ShownDialog> ShownDialogs();
HWND DialogInFront();

// The help dialog that HDLGSHOWHELP shows, while it is there.
HWND HelpDialog();

// How often REACTIVATESETUPSCRIPT and HDLGSHOWHELP were called.
int ReactivationCount();
int HelpRequestCount();

} // namespace setupkit
