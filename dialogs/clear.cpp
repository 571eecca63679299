// The Clear dialog and the clear operation of the main window
// (WM_USER+3): x, the variables and the sums, as the boxes were checked.
#include "dialogs/dialogs.h"

#include "calc/entry.h"
#include "calc/stack.h"

#include <cstring>

namespace {

WORD Checked(HWND dlg, int id) {
    return SendDlgItemMessage(dlg, id, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
}

} // namespace

BOOL CLEARDLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG:
        CheckDlgButton(dlg, IDC_CLEAR_X, BST_UNCHECKED);
        CheckDlgButton(dlg, IDC_CLEAR_VARIABLES, BST_UNCHECKED);
        CheckDlgButton(dlg, IDC_CLEAR_SUMS, BST_UNCHECKED);
        return TRUE;
    case WM_COMMAND:
        // Nothing is cleared before OK, and only OK closes the dialog.
        if (wParam == IDOK) {
            SendMessage(GetParent(dlg), WM_USER + 3, Checked(dlg, IDC_CLEAR_X),
                        MAKELONG(Checked(dlg, IDC_CLEAR_VARIABLES), Checked(dlg, IDC_CLEAR_SUMS)));
            EndDialog(dlg, IDOK);
        }
        return TRUE;
    default:
        return FALSE;
    }
}

void OnClear(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    char label[24];
    std::strcpy(label, "clear ");
    if (wParam != 0) {
        // Only the display line is cleared: the next operation reads its 0.
        ResetEntry(State.Display, State.Status);
        ShowDisplay(hwnd);
        State.Status[S_NEWNUM] = 1;
        std::strcat(label, "x ");
    }
    if (LOWORD(static_cast<std::uintptr_t>(lParam)) != 0) {
        for (Real& v : State.Variables) // the spare slots too
            v = 0;
        std::strcat(label, "vars ");
    }
    if (HIWORD(static_cast<std::uintptr_t>(lParam)) != 0) {
        for (Real& s : State.Stat)
            s = 0;
        std::strcat(label, "sum");
    }
    ShowLastKey(hwnd, label);
}
