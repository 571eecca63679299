// The Windows side of the requests to end the program (platform/signals.h).
#pragma once

// The event (a HANDLE) that is set while a request is pending, for a screen
// that waits in the system's message loop (MsgWaitForMultipleObjects).
void* QuitRequestEvent();

// The program has closed its main windows after a request and saved its
// state: a console handler that waits for that lets the process end.
void QuitServed();
