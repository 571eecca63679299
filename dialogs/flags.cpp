// The Flags dialog: the four program flags as check boxes.
// Each click takes effect at once; there is no cancel, and only OK ends the
// dialog (Escape's command only redraws the indicator).
#include "dialogs/dialogs.h"

#include "program/program.h"

namespace {

// The check box of each flag, flag 0 first.
constexpr int kFlagBoxes[4] = {IDC_FLAG_0, IDC_FLAG_1, IDC_FLAG_2, IDC_FLAG_3};

int FlagOfBox(int id) {
    for (int k = 0; k < 4; ++k)
        if (kFlagBoxes[k] == id)
            return k;
    return -1;
}

} // namespace

BOOL PROGRAMFLAGSDLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG:
        DialogParams.Flags = reinterpret_cast<Word*>(lParam);
        for (int k = 0; k < 4; ++k)
            CheckDlgButton(dlg, kFlagBoxes[k],
                           DialogParams.Flags && DialogParams.Flags[k] != 0 ? 1 : 0);
        return TRUE;
    case WM_COMMAND: {
        int id = static_cast<int>(LOWORD(wParam));
        if (id == IDOK) {
            EndDialog(dlg, 0);
            return TRUE;
        }
        int k = FlagOfBox(id);
        if (k >= 0 && DialogParams.Flags)
            DialogParams.Flags[k] = IsDlgButtonChecked(dlg, id) == BST_CHECKED ? 1 : 0;
        SendMessage(GetParent(dlg), WM_USER + 9, wParam, 0);
        return FALSE;
    }
    default:
        return FALSE;
    }
}

void OnFlags(HWND hwnd, WPARAM, LPARAM) {
    ShowFlagsIndicator(hwnd);
}
