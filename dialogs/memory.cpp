// The Memory dialog: the way to the About box (System,
// Program) or to the Variables list. The command path opens what was chosen.
#include "dialogs/dialogs.h"

namespace {

constexpr int kChoices[] = {ID_MEMORY_PROGRAM, ID_MEMORY_VARIABLES, ID_MEMORY_SYSTEM};

} // namespace

BOOL MEMORYDLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG:
        return TRUE; // nothing chosen yet
    case WM_COMMAND:
        // The choice is the button that the last click checked (no click
        // checks any other); OK without one returns 0.
        if (wParam == IDOK) {
            int choice = 0;
            for (int id : kChoices)
                if (IsDlgButtonChecked(dlg, id))
                    choice = id;
            EndDialog(dlg, choice);
        }
        return TRUE; // Escape and everything else: ignored
    default:
        return FALSE;
    }
}
