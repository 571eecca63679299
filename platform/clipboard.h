// The clipboard, its viewer chain, and the global memory blocks that carry
// clipboard data.
//
// The clipboard's content lives here; a screen mirrors it to the desktop's
// clipboard (the Qt screen) or lets a script set it (the in-memory screen).
// When the content changes from outside, the first window of the viewer chain
// gets WM_DRAWCLIPBOARD.
#pragma once

#include "platform/win.h"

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
BOOL CloseClipboard();
BOOL EmptyClipboard();
// Hands the block to the clipboard (it then belongs to the clipboard). For
// CF_TEXT the block holds zero-terminated ANSI text.
HGLOBAL SetClipboardData(UINT format, HGLOBAL mem);
// The clipboard's block for that format (owned by the clipboard), or nullptr.
HGLOBAL GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);

// Joins the viewer chain; returns the window that was first in it.
HWND SetClipboardViewer(HWND hwnd);
// Leaves the chain: WM_CHANGECBCHAIN goes to the first window of the chain.
BOOL ChangeClipboardChain(HWND remove, HWND next);

// For the screens: another program put text (ANSI) or only non-text data on
// the clipboard. The viewer chain is told.
void ClipboardSetFromOutside(const std::string* text);
// The clipboard's text, if it holds any.
bool ClipboardCurrentText(std::string& text);
