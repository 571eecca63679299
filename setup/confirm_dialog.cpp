// The confirmation dialog: its texts are the items of the list "ConfirmTextIn".
#include "setup/dialog_events.h"
#include "setup/instdlgs.h"

#include "platform/setupkit.h"

namespace {

constexpr instdlgs::DialogRules kConfirmRules{true, false};

constexpr const char* kConfirmList = "ConfirmTextIn";
// Item i goes to text IDC_CONFIRM_TEXT_1 - 1 + i; items 4 to 6 also show or
// hide their line.
constexpr int kFirstOptional = 4;
constexpr int kLastOptional = 6;
constexpr int kItemSize = 1024;

void FillFromList(HWND dlg) {
    WORD count = USGETLISTLENGTH(kConfirmList);
    for (WORD i = 1; i <= count && i != 0; ++i) {
        char item[kItemSize] = {}; // an item the toolkit cannot read stays empty
        CBGETLISTITEM(kConfirmList, i, item, sizeof item);
        SetDlgItemText(dlg, IDC_CONFIRM_TEXT_1 - 1 + i, item);
        if (i >= kFirstOptional && i <= kLastOptional)
            ShowWindow(GetDlgItem(dlg, IDC_CONFIRM_LINE_4 - kFirstOptional + i),
                       item[0] ? SW_SHOWNOACTIVATE : SW_HIDE);
    }
}

} // namespace

BOOL FCONFIRMDLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG)
        FillFromList(dlg);
    return instdlgs::SharedDialogProc(dlg, msg, wParam, lParam, kConfirmRules);
}
