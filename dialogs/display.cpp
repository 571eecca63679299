// The Display dialog and the main window's display-mode
// message WM_USER+0, which programs send too ("fix", "sci", "all").
#include "dialogs/dialogs.h"

#include "calc/entry.h"
#include "calc/format.h"
#include "calc/vexilo.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kMostDigits = 15; // the list offers 1 to 15

bool IsDisplayMode(int id) {
    return id == ID_ALL || id == ID_FIXED || id == ID_SCIENTIFIC;
}

void InitDisplayDialog(HWND dlg, LPARAM param) {
    int mode = LOWORD(static_cast<std::uintptr_t>(param));
    int digits = static_cast<Word>(HIWORD(static_cast<std::uintptr_t>(param)));
    // A stray mode word checks no button; a digit count outside the list
    // selects no line.
    if (IsDisplayMode(mode))
        CheckDlgButton(dlg, mode, BST_CHECKED);
    for (int i = 1; i <= kMostDigits; ++i) {
        char text[8];
        std::snprintf(text, sizeof text, "%i", i);
        SendDlgItemMessage(dlg, IDC_DIGITS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    if (digits >= 1 && digits <= kMostDigits)
        SendDlgItemMessage(dlg, IDC_DIGITS, LB_SETCURSEL, static_cast<WPARAM>(digits - 1), 0);
    bool withDigits = IsDlgButtonChecked(dlg, ID_FIXED) || IsDlgButtonChecked(dlg, ID_SCIENTIFIC);
    EnableWindow(GetDlgItem(dlg, IDC_DIGITS), withDigits);
}

} // namespace

BOOL DISPLAYDLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        InitDisplayDialog(dlg, lParam);
        return TRUE;
    case WM_COMMAND: {
        int id = static_cast<int>(wParam);
        if (IsDisplayMode(id)) {
            if (IsDlgButtonChecked(dlg, id)) {
                SendMessage(GetParent(dlg), WM_USER + 0, 0, MAKELONG(static_cast<WORD>(id), 0));
                EnableWindow(GetDlgItem(dlg, IDC_DIGITS), id != ID_ALL);
            }
        } else if (id == IDC_DIGITS) {
            if (HIWORD(static_cast<std::uintptr_t>(lParam)) == LBN_SELCHANGE) {
                LRESULT sel = SendDlgItemMessage(dlg, IDC_DIGITS, LB_GETCURSEL, 0, 0);
                if (sel != LB_ERR)
                    SendMessage(GetParent(dlg), WM_USER + 0, 0,
                                MAKELONG(0, static_cast<WORD>(sel + 1)));
            }
        } else if (id == IDOK) {
            EndDialog(dlg, IDOK);
        }
        return TRUE; // Escape and everything else: ignored
    }
    default:
        return FALSE;
    }
}

void OnDisplayMode(HWND hwnd, WPARAM, LPARAM lParam) {
    WORD mode = LOWORD(static_cast<std::uintptr_t>(lParam));
    if (mode != 0)
        State.Status[S_DISPMODE] = static_cast<Word>(mode);
    else
        State.Status[S_DIGITS] = static_cast<Word>(HIWORD(static_cast<std::uintptr_t>(lParam)));
    ShowModeIndicator(hwnd);
    // A number being typed is taken as x before it is shown in the new form.
    if (std::memchr(State.Display, '_', strnlen(State.Display, kDisplaySize)))
        State.Stack[0] = DisplayValue(State.Display, State.Status);
    ShowResult(hwnd, State.Display, &State.Stack[0], State.Status);
}
