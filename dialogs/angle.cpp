// The Angle dialog and the main window's angle-mode message
// WM_USER+1, which programs send too.
#include "dialogs/dialogs.h"

#include "calc/vexilo.h"

namespace {

bool IsAngleMode(int id) {
    return id == ID_DEGREES || id == ID_RADIANS || id == ID_GRADS;
}

} // namespace

BOOL ANGLEDLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        // A stray mode word checks no button.
        if (IsAngleMode(static_cast<int>(lParam)))
            CheckDlgButton(dlg, static_cast<int>(lParam), BST_CHECKED);
        return TRUE;
    case WM_COMMAND: {
        int id = static_cast<int>(wParam);
        if (IsAngleMode(id) && IsDlgButtonChecked(dlg, id))
            SendMessage(GetParent(dlg), WM_USER + 1, static_cast<WPARAM>(id), 0);
        else if (id == IDOK)
            EndDialog(dlg, IDOK);
        return TRUE; // Escape and everything else: ignored
    }
    default:
        return FALSE;
    }
}

// The angle mode changes; x is not shown again (it is the same number).
void OnAngleMode(HWND hwnd, WPARAM wParam, LPARAM) {
    State.Status[S_ANGLE] = static_cast<Word>(wParam);
    ShowAngleIndicator(hwnd);
}
