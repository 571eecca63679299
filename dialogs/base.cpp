// The Base dialog and the main window's base message
// WM_USER+2: a start message when the dialog opens, then one per choice.
#include "dialogs/dialogs.h"

#include "calc/entry.h"
#include "calc/format.h"
#include "calc/vexilo.h"

#include <cstring>

namespace {

bool IsBase(int id) {
    return id == ID_DECIMAL || id == ID_BINARY || id == ID_OCTAL || id == ID_HEX;
}

} // namespace

BOOL BASEDLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        // A stray mode word checks no button.
        if (IsBase(static_cast<int>(lParam)))
            CheckDlgButton(dlg, static_cast<int>(lParam), BST_CHECKED);
        // A number being typed is read now, while the old base is in force.
        SendMessage(GetParent(dlg), WM_USER + 2, 0, 1);
        return TRUE;
    case WM_COMMAND: {
        int id = static_cast<int>(wParam);
        if (IsBase(id) && IsDlgButtonChecked(dlg, id))
            SendMessage(GetParent(dlg), WM_USER + 2, static_cast<WPARAM>(id), 0);
        else if (id == IDOK)
            EndDialog(dlg, IDOK);
        return TRUE; // Escape and everything else: ignored
    }
    default:
        return FALSE;
    }
}

void OnBaseMode(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    if (lParam != 0) {
        if (std::memchr(State.Display, '_', strnlen(State.Display, kDisplaySize))) {
            State.Stack[0] = DisplayValue(State.Display, State.Status);
            State.Stack[4] = State.Stack[0];
        }
    } else {
        State.Status[S_BASE] = static_cast<Word>(wParam);
    }
    // The letter labels "A" to "F" of the keys that enter the hexadecimal digits.
    EnableControlRange(hwnd, IDC_LETTER_A, IDC_LETTER_F, State.Status[S_BASE] == ID_HEX);
    ShowBaseIndicator(hwnd);
    ShowResult(hwnd, State.Display, &State.Stack[0], State.Status);
}
