// The edit dialog: one edit box, the destination path.
#include "setup/dialog_events.h"
#include "setup/instdlgs.h"

#include "platform/setupkit.h"

#include <cstring>

namespace {

constexpr instdlgs::DialogRules kEditRules{true, true};

constexpr int kTextSize = 67;  // the symbol buffers
constexpr int kTextLimit = 66; // what the box takes
constexpr WORD kPastAnyText = 256;
constexpr WORD kSelectAll = 32767;

// The selection of the edit box, kept while it does not have the focus. One
// value for the module: one edit dialog at a time.
WORD g_savedStart = 0;
WORD g_savedEnd = 0;

// The buffers that the host fills start empty: a toolkit or window system
// that cannot read a text returns without writing into them.
void InitEditBox(HWND dlg) {
    char text[kTextSize] = {};
    CBGETSYMBOLVALUE("EditTextIn", text, sizeof text);
    SendDlgItemMessage(dlg, IDC_PATH, EM_LIMITTEXT, kTextLimit, 0);
    SetDlgItemText(dlg, IDC_PATH, text);

    char focus[kTextSize] = {};
    CBGETSYMBOLVALUE("EditFocus", focus, sizeof focus);
    if (std::strcmp(focus, "ALL") == 0) {
        g_savedStart = 0;
        g_savedEnd = kSelectAll;
    } else if (std::strcmp(focus, "START") == 0) {
        g_savedStart = g_savedEnd = 0;
    } else {
        g_savedStart = g_savedEnd = static_cast<WORD>(std::strlen(text));
    }
}

void EditNotification(HWND dlg, WORD code) {
    if (code == EN_SETFOCUS) {
        SendDlgItemMessage(dlg, IDC_PATH, EM_SETSEL, 0, MAKELONG(g_savedStart, g_savedEnd));
    } else if (code == EN_KILLFOCUS) {
        auto sel = static_cast<std::uintptr_t>(SendDlgItemMessage(dlg, IDC_PATH, EM_GETSEL, 0, 0));
        g_savedStart = LOWORD(sel);
        g_savedEnd = HIWORD(sel);
    }
}

// A button that leaves the dialog: the event, then the text of the box.
BOOL LeaveWith(HWND dlg, const char* event) {
    if (!instdlgs::SetScriptSymbol(dlg, "DLGEVENT", event))
        return TRUE;
    char text[kTextSize] = {};
    GetDlgItemText(dlg, IDC_PATH, text, sizeof text);
    if (!instdlgs::SetScriptSymbol(dlg, "EditTextOut", text))
        return TRUE;
    REACTIVATESETUPSCRIPT();
    return FALSE;
}

} // namespace

BOOL FEDITDLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        InitEditBox(dlg);
        return TRUE;
    case instdlgs::kMsgReinitDialog:
        SendDlgItemMessage(dlg, IDC_PATH, EM_SETSEL, 0, MAKELONG(kPastAnyText, kPastAnyText));
        SetFocus(GetDlgItem(dlg, IDC_PATH));
        return TRUE;
    case WM_COMMAND:
        if (wParam == static_cast<WPARAM>(IDC_PATH)) {
            EditNotification(dlg, HIWORD(static_cast<std::uintptr_t>(lParam)));
            return FALSE;
        }
        if (const char* event = instdlgs::ButtonEvent(wParam, kEditRules))
            return LeaveWith(dlg, event);
        break;
    default:
        break;
    }
    return instdlgs::SharedDialogProc(dlg, msg, wParam, lParam, kEditRules);
}
