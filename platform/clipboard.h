// The clipboard, its viewer chain, and the global memory blocks that carry
// clipboard data.
//
// The clipboard's content lives here: the text a window of ours put there,
// or what another program offers. A screen mirrors our text to the
// desktop's clipboard and tells of another program's change (the Qt
// screen), or lets a script set the clipboard (the in-memory screen).
// Another program's text on the desktop is not brought in when it is
// copied: only which kinds of data it offers are, and its text is read
// from the screen when a window asks for it, no more of it than asked for.
// Every change of the content, ours included, sends WM_DRAWCLIPBOARD to the
// first window of the viewer chain: another program's at once, ours when
// the window that made it closes the clipboard.
#pragma once

#include "platform/win.h"

#include <cstddef>
#include <string>

using HGLOBAL = void*;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_DDESHARE = 0x2000;
constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
// OEM text: offered whenever text is (the system converts between the two);
// GetClipboardData gives only CF_TEXT.
constexpr UINT CF_OEMTEXT = 7;

// A block of size bytes, zero-filled; nullptr when memory is short.
HGLOBAL GlobalAlloc(UINT flags, DWORD size);
void* GlobalLock(HGLOBAL mem);
BOOL GlobalUnlock(HGLOBAL mem);
HGLOBAL GlobalFree(HGLOBAL mem); // returns nullptr on success
DWORD GlobalSize(HGLOBAL mem);

// Opening fails while another window holds the clipboard open.
BOOL OpenClipboard(HWND owner);
// Closes it; when the window that had it open changed the content
// (EmptyClipboard, SetClipboardData), the viewer chain is told now.
BOOL CloseClipboard();
BOOL EmptyClipboard();
// Hands the block to the clipboard (it then belongs to the clipboard). For
// CF_TEXT the block holds zero-terminated ANSI text.
HGLOBAL SetClipboardData(UINT format, HGLOBAL mem);
// The clipboard's block for that format (owned by the clipboard), or nullptr.
// Another program's text is read whole for it, from the screen; a caller
// that needs only the start of a text asks GetClipboardText instead.
HGLOBAL GetClipboardData(UINT format);
// Whether the clipboard offers data in that format. Nothing is read: for
// another program's data, the formats it offers decide.
BOOL IsClipboardFormatAvailable(UINT format);
// The start of the clipboard's text (CF_TEXT), for a window that has the
// clipboard open: copies at most size - 1 characters, up to the text's
// terminator, into buffer and terminates them. Returns how many were
// copied, or -1 when the clipboard is not open, holds no text, or its text
// could not be had (the other program did not hand it over, memory ran
// short). Of another program's text no more is read than size - 1
// characters need, whatever its length: to tell whether a text is longer
// than n characters, ask for n + 1.
int GetClipboardText(char* buffer, int size);

// Joins the viewer chain; returns the window that was first in it.
HWND SetClipboardViewer(HWND hwnd);
// Leaves the chain: WM_CHANGECBCHAIN goes to the first window of the chain.
BOOL ChangeClipboardChain(HWND remove, HWND next);

// For the screens: another program put text (ANSI, held here whole) or only
// non-text data on the clipboard. The viewer chain is told.
void ClipboardSetFromOutside(const std::string* text);
// For the screens: another program now holds the clipboard, offering text
// (which the screen reads when asked: Screen::ClipboardTextStart) or only
// data of other kinds. The viewer chain is told.
void ClipboardOfferedFromOutside(bool text);
// The clipboard's text, if it holds any (for reports: another program's
// text is read, at most its first kClipboardReportChars characters).
bool ClipboardCurrentText(std::string& text);
inline constexpr std::size_t kClipboardReportChars = 1 << 20;
