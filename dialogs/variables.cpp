// The Variables dialog, opened from the Memory dialog: the
// nonzero registers, one line each ('A = 2.5'); a selection is copied into
// the display line, and the main window's WM_USER+8 settles it with OK
// (the number becomes x) or Cancel (x is shown again).
#include "dialogs/dialogs.h"

#include "calc/entry.h"
#include "calc/format.h"
#include "calc/format_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kListedRegisters = 27; // a to z and i
constexpr int kLineSize = 64;        // a name, " = " and a number of "%.17LG"

void FillList(HWND dlg, const Real* vars) {
    // Register A at zero leaves the whole list empty, whatever the others hold.
    if (vars[0] == 0)
        return;
    for (int k = 0; k < kListedRegisters; ++k) {
        if (vars[k] == 0)
            continue;
        char name[4], number[40], line[kLineSize];
        std::snprintf(name, sizeof name, "%c ", k < 26 ? 'A' + k : 'i');
        FormatReal(number, sizeof number, "%.17LG", vars[k]);
        std::snprintf(line, sizeof line, "%s= %s", name, number);
        SendDlgItemMessage(dlg, IDC_VARIABLES_LIST, LB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>(line));
    }
}

// The chosen line from its fourth character on (the blank after "=" and the
// number) goes into the display buffer after the sign position.
void CopySelection(HWND dlg) {
    LRESULT sel = SendDlgItemMessage(dlg, IDC_VARIABLES_LIST, LB_GETCURSEL, 0, 0);
    if (sel == LB_ERR || !DialogParams.Display)
        return;
    LRESULT len =
        SendDlgItemMessage(dlg, IDC_VARIABLES_LIST, LB_GETTEXTLEN, static_cast<WPARAM>(sel), 0);
    if (len < 4 || len >= kLineSize)
        return;
    char line[kLineSize];
    SendDlgItemMessage(dlg, IDC_VARIABLES_LIST, LB_GETTEXT, static_cast<WPARAM>(sel),
                       reinterpret_cast<LPARAM>(line));
    const char* text = line + 3;
    // The copied text brings its own sign, so the sign position becomes a
    // blank: a "-" left there from a negative x (or the first letter of a
    // message) would make the line read as 0 when OK takes it.
    DialogParams.Display[0] = ' ';
    std::size_t n = std::min<std::size_t>(std::strlen(text), kDisplaySize - 2);
    std::memcpy(DialogParams.Display + 1, text, n);
    DialogParams.Display[1 + n] = '\0';
    SetDlgItemText(GetParent(dlg), IDC_DISPLAY, text);
}

} // namespace

BOOL VIEWDLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: {
        const auto* param = reinterpret_cast<const VariablesDialogParam*>(lParam);
        DialogParams.Display = param ? param->Display : nullptr;
        if (param && param->Variables)
            FillList(dlg, param->Variables);
        return TRUE;
    }
    case WM_COMMAND:
        if (wParam == static_cast<WPARAM>(IDC_VARIABLES_LIST)) {
            if (HIWORD(static_cast<std::uintptr_t>(lParam)) == LBN_SELCHANGE)
                CopySelection(dlg);
        } else if (wParam == IDOK || wParam == IDCANCEL) {
            SendMessage(GetParent(dlg), WM_USER + 8, wParam, 0);
            DialogParams.Display = nullptr;
            EndDialog(dlg, static_cast<int>(wParam));
        }
        return TRUE;
    default:
        return FALSE;
    }
}

void OnVariables(HWND hwnd, WPARAM wParam, LPARAM) {
    if (wParam == 0)
        return;
    if (wParam == IDOK) {
        State.Stack[0] = DisplayValue(State.Display, State.Status);
        State.Stack[4] = State.Stack[0];
    }
    ShowResult(hwnd, State.Display, &State.Stack[0], State.Status);
}
