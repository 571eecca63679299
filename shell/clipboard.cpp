// Copy and paste through the clipboard, and the paste command's state.
//
// Copy puts x on the clipboard as "%.17LG" text; paste takes a clipboard
// text of at most 50 characters and refuses a longer one. The main window
// is in the clipboard-viewer chain, so the paste button and menu item follow
// every change of the clipboard (VEXILOPROC calls UpdatePasteState for
// WM_DRAWCLIPBOARD).
#include "shell/shell.h"

#include "calc/format_text.h"
#include "platform/clipboard.h"

#include <cstring>

namespace {

constexpr int kCopySize = 52;   // the copy text's buffer
constexpr int kPasteLimit = 50; // the longest clipboard text that is pasted

} // namespace

void CopyX(HWND hwnd) {
    char text[kCopySize];
    int len = FormatReal(text, sizeof text, "%.17LG", State.Stack[0]);
    CopyText(hwnd, text, static_cast<std::size_t>(len));
}

bool CopyText(HWND hwnd, const char* text, std::size_t len) {
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, static_cast<DWORD>(len + 1));
    char* p = mem ? static_cast<char*>(GlobalLock(mem)) : nullptr;
    if (!p) {
        if (mem)
            GlobalFree(mem);
        MessageBeep(0);
        return false;
    }
    std::memcpy(p, text, len);
    p[len] = '\0';
    GlobalUnlock(mem);

    // A clipboard that another window holds open gets nothing, and the
    // block does not outlive the attempt.
    if (!OpenClipboard(hwnd)) {
        GlobalFree(mem);
        return false;
    }
    EmptyClipboard();
    bool taken = SetClipboardData(CF_TEXT, mem) != nullptr;
    if (!taken)
        GlobalFree(mem); // the clipboard did not take it
    CloseClipboard();
    return taken;
}

bool ReadClipboardText(HWND hwnd, char* buffer, int size) {
    if (!buffer || size < 1 || !OpenClipboard(hwnd))
        return false;
    HGLOBAL mem = GetClipboardData(CF_TEXT);
    if (!mem) {
        CloseClipboard(); // OEM text alone is not pasted
        return false;
    }
    const char* p = static_cast<const char*>(GlobalLock(mem));
    if (!p) {
        CloseClipboard();
        return false;
    }
    std::size_t len = strnlen(p, GlobalSize(mem));
    if (len > static_cast<std::size_t>(kPasteLimit) || len >= static_cast<std::size_t>(size)) {
        GlobalUnlock(mem);
        CloseClipboard();
        return false;
    }
    std::memcpy(buffer, p, len);
    buffer[len] = '\0';
    GlobalUnlock(mem);
    CloseClipboard();
    // The copy's count stays behind in S_SCRATCH, which nothing reads.
    State.Status[S_SCRATCH] = static_cast<Word>(len);
    return true;
}

void UpdatePasteState(HWND hwnd) {
    if (!OpenClipboard(hwnd))
        return; // busy: the state stays as it was
    BOOL text = IsClipboardFormatAvailable(CF_TEXT) || IsClipboardFormatAvailable(CF_OEMTEXT);
    EnableWindow(GetDlgItem(hwnd, CMD_PASTE), text);
    EnableMenuItem(GetMenu(hwnd), CMD_PASTE, MF_BYCOMMAND | (text ? MF_ENABLED : MF_GRAYED));
    CloseClipboard();
}
