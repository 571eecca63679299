// Copy and paste through the clipboard, and the paste command's state.
//
// Copy puts x on the clipboard as "%.17LG" text, with a decimal comma where
// the desktop's locale writes one; paste takes a clipboard text of at most
// 50 characters and refuses a longer one, reading no more of the text than
// that needs. The main window is in the clipboard-viewer chain, so the
// paste button and menu item follow every change of the clipboard, its own
// copies included (VEXILOPROC calls UpdatePasteState for WM_DRAWCLIPBOARD).
#include "shell/shell.h"

#include "calc/format_text.h"
#include "platform/clipboard.h"
#include "platform/system_profile.h"

#include <cstring>

namespace {

constexpr int kCopySize = 52;   // the copy text's buffer
constexpr int kPasteLimit = 50; // the longest clipboard text that is pasted

} // namespace

bool LocaleWritesDecimalComma() {
    char separator[2] = "";
    GetProfileString("intl", "sDecimal", ".", separator, sizeof separator);
    return separator[0] == ',';
}

void CopyX(HWND hwnd) {
    char text[kCopySize];
    int len = FormatReal(text, sizeof text, "%.17LG", State.Stack[0]);
    // A spreadsheet of a decimal-comma locale reads "1,5"; the exponent
    // stays as it is written ("1,5E+020").
    if (LocaleWritesDecimalComma())
        if (char* point = static_cast<char*>(std::memchr(text, '.', static_cast<std::size_t>(len))))
            *point = ',';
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
    // One character more than is taken tells a longer text; nothing beyond
    // it is read, however long the text is.
    char text[kPasteLimit + 2];
    int len = GetClipboardText(text, sizeof text);
    // OEM text alone is not pasted, and offers no CF_TEXT to read.
    bool offered = IsClipboardFormatAvailable(CF_TEXT);
    CloseClipboard();
    if (len < 0 || len > kPasteLimit || len >= size) {
        // A text that is there but too long, or that could not be had (its
        // program did not hand it over, memory ran short), is refused
        // aloud; an empty or busy clipboard gives nothing in silence.
        if (offered)
            MessageBeep(0);
        return false;
    }
    std::memcpy(buffer, text, static_cast<std::size_t>(len) + 1);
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
