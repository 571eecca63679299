// Requests from outside to end the program: the signals SIGTERM (logout,
// shutdown), SIGINT (Ctrl+C in a terminal) and SIGHUP (the terminal or the
// session goes away), and the desktop's session manager.
//
// A request closes the program's main windows the normal way: the window
// system posts WM_CLOSE to every top-level window that has no owner, as
// the Close command of the system menu does, so each main window is
// destroyed and handles WM_DESTROY (the calculator saves its state there).
// A modal dialog open at that moment goes with its owner. A hard kill
// (SIGKILL) cannot be caught and still ends the program at once.
//
// The signal handler only records the request and writes a byte to a pipe;
// the window system serves the request in GetMessage and PeekMessage. A
// screen whose wait blocks in its own event loop watches QuitRequestFd() so
// that a request wakes it.
#pragma once

// Installs the handlers of SIGTERM, SIGINT and SIGHUP (once; later calls do
// nothing). The handlers do not restart interrupted system calls, so a wait
// for input (a read of a script from standard input) ends with the signal.
// SIGXFSZ is ignored: a write beyond the file-size limit fails (EFBIG).
void InstallQuitSignals();

// The read end of the request pipe: readable while a request is pending.
// Made on first use; -1 when no pipe could be made.
int QuitRequestFd();

// Records a request, as the signal handler does (the session manager asks a
// screen to end). Safe in a signal handler.
void RequestQuit();

// For the window system: if a request is pending, takes it (the pipe is
// emptied) and posts WM_CLOSE to the main windows. Returns whether it did.
bool ServeQuitRequest();

// For the window system: no input will ever come (the script of a driver
// ended), so the windows are closed as at the end of a session.
void NoteEndOfInput();

// Whether the program is being ended from outside: a request is pending or
// was served, or the input ended. Its windows then close without asking the
// person anything (nobody may be there to answer).
bool QuitRequested();

// Forgets requests served and the end of input, for a new run of the
// calculator in the same process (the tests, the fuzz targets).
void ForgetQuitRequests();
