// Our stand-in for the common file-open dialog.
#pragma once

#include "platform/win.h"

struct OPENFILENAME {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    const char* lpstrFilter; // pairs of description and pattern, each ended by '\0', then '\0'
    char* lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex; // 1 = the first pair
    char* lpstrFile;    // in: an initial name (may be empty); out: the full path chosen
    DWORD nMaxFile;     // size of lpstrFile, terminator included
    char* lpstrFileTitle;
    DWORD nMaxFileTitle;
    const char* lpstrInitialDir;
    const char* lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;    // out: where the file name starts in lpstrFile
    WORD nFileExtension; // out: where the extension starts (0 for none)
    const char* lpstrDefExt;
};

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002; // the screens always ask
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_SHOWHELP = 0x00000010; // a Help button (the screens may leave it out)
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

// Asks the screen for a file (the Qt screen shows a real file dialog with the
// filter; the in-memory screen answers from its script). Returns TRUE with
// the full path ("/" separators) in lpstrFile, FALSE for Cancel or when the
// path does not fit into nMaxFile characters.
BOOL GetOpenFileName(OPENFILENAME* ofn);

// Asks the screen for a file to write (the Qt screen shows a real save
// dialog with the filter, which asks before a file that exists is written
// over; the in-memory screen answers from its script). A name without an
// extension gets lpstrDefExt. Returns as GetOpenFileName does.
BOOL GetSaveFileName(OPENFILENAME* ofn);
