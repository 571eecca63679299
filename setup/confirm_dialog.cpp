// The confirmation dialog: its texts are the items of the list "ConfirmTextIn".
#include "setup/dialog_events.h"
#include "setup/instdlgs.h"

#include "platform/setupkit.h"

namespace {

constexpr instdlgs::DialogRules kConfirmRules{true, false};

constexpr const char* kConfirmList = "ConfirmTextIn";
constexpr int kFirstText = 431;   // item i goes to control 430 + i
constexpr int kFirstOptional = 4; // items 4 to 6 show or hide control 434 + i
constexpr int kLastOptional = 6;
constexpr int kItemSize = 1024;

void FillFromList(HWND dlg) {
    WORD count = USGETLISTLENGTH(kConfirmList);
    for (WORD i = 1; i <= count && i != 0; ++i) {
        char item[kItemSize] = {}; // an item the toolkit cannot read stays empty
        CBGETLISTITEM(kConfirmList, i, item, sizeof item);
        SetDlgItemText(dlg, kFirstText - 1 + i, item);
        if (i >= kFirstOptional && i <= kLastOptional)
            ShowWindow(GetDlgItem(dlg, 434 + i), item[0] ? SW_SHOWNOACTIVATE : SW_HIDE);
    }
}

} // namespace

BOOL FCONFIRMDLGPROC(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG)
        FillFromList(dlg);
    return instdlgs::SharedDialogProc(dlg, msg, wParam, lParam, kConfirmRules);
}
